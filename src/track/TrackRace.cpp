#include "track/TrackRace.h"

#include "platform/StaticState.h"

TrackRace* TrackRace::current = nullptr;
bool TrackRace::previousGameWasTrackGame = false;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &TrackRace::ResetStatics);
}  // namespace

void TrackRace::ResetStatics() {
  current = nullptr;
  previousGameWasTrackGame = false;
}
