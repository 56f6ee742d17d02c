#pragma once
// The menu-scene component that closes a track run. The run tells it, through
// previousGameWasTrackGame, that a track run has just ended.

#include "platform/Component.h"

class RewardGiver final : public ComponentOf<RewardGiver> {
 public:
  // True after a track run, false after an endless run; cleared once the summary is shown.
  static bool previousGameWasTrackGame;

  static bool ShouldShowRewardSummaryPopup() { return previousGameWasTrackGame; }
};
