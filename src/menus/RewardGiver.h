#pragma once
// The menu-scene component that closes a track run. When the menu scene comes back after one, it
// has the prize manager give the won reward (saved before the player sees anything), opens the
// reward summary with the retry the run allows, and, when the summary closes after a run that
// reached half the race, draws new rewards. After an endless run it does nothing.

#include "platform/Component.h"
#include "platform/Object.h"
#include "track/TrackRace.h"

class PopupMenu;
class PrizeScreen;

class RewardGiver final : public ComponentOf<RewardGiver> {
 public:
  // A run that reached this share of the race limits the retry and renews the rewards on close.
  static constexpr float HALF_RACE = 0.5f;

  // Set by the run rules when a run ends: true after a track run, false after an endless run;
  // cleared here when the summary is shown. It is how the run scene tells the menu scene; it
  // lives in TrackRace (reset there) since the run is built below the menus.
  static inline bool& previousGameWasTrackGame = TrackRace::previousGameWasTrackGame;

  static bool ShouldShowRewardSummaryPopup() { return previousGameWasTrackGame; }

  // Scene settings: the summary popup (its object also carries the after-track PrizeScreen) and
  // the before-track prize screen of the menus.
  Ref<PopupMenu> rewardSummaryPopup;
  Ref<PrizeScreen> prizeScreen;

  // Gives the won reward, then opens the summary with the retry the run's outcome allows.
  void ShowRewardSummary();
  // The summary's close action: new rewards after half the race, and a before-track screen on
  // view shows the current ones.
  void OnRewardSummaryPopupClose();

 protected:
  void Start() override;
};
