#include "track/TrackRace.h"

TrackRace* TrackRace::current = nullptr;
bool TrackRace::previousGameWasTrackGame = false;

void TrackRace::ResetStatics() {
  current = nullptr;
  previousGameWasTrackGame = false;
}
