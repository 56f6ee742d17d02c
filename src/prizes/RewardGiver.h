#pragma once
// The menu-scene component that closes a track run. The run tells it, through
// previousGameWasTrackGame, that a track run has just ended.

#include "platform/Component.h"
#include "track/TrackRace.h"

class RewardGiver final : public ComponentOf<RewardGiver> {
 public:
  // True after a track run, false after an endless run; cleared once the summary is shown. The
  // run writes it through TrackRace, where it lives, since the run is built below the prizes.
  static inline bool& previousGameWasTrackGame = TrackRace::previousGameWasTrackGame;

  static bool ShouldShowRewardSummaryPopup() { return previousGameWasTrackGame; }
};
