/*
 * Settles a finished track run once the menu scene starts: the reward is given first, then the
 * summary popup opens, and its close action draws the next rewards. Both steps read the prize
 * manager's race percentage, which closing sets back to zero. Without a popup the work stops after
 * the reward is given, and no close action is registered.
 */
#include "menus/RewardGiver.h"

#include <stdexcept>

#include "content/Global.h"
#include "menus/PopupMenu.h"
#include "menus/PrizeScreen.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "prizes/PrizeManager.h"

namespace {

PrizeManager& RequirePrizeManager() {
  PrizeManager* manager = PrizeManager::Get();
  if (!manager) throw std::logic_error("RewardGiver: the menu scene has no PrizeManager");
  return *manager;
}

}  // namespace

void RewardGiver::Start() {
  if (previousGameWasTrackGame) ShowRewardSummary();
}

void RewardGiver::ShowRewardSummary() {
  // Cleared before anything that can throw or return early, so a later Start does not give the
  // same run's reward again.
  previousGameWasTrackGame = false;
  PrizeManager& manager = RequirePrizeManager();
  // Given and stored now, whatever the player presses later.
  manager.GiveReward();
  if (!rewardSummaryPopup) {
    Log::Error("RewardGiver: no reward summary popup in the scene; the reward was given without a summary");
    return;
  }
  Ref<RewardGiver> self(this);
  rewardSummaryPopup->Open([self] {
    if (RewardGiver* giver = self.Get()) giver->OnRewardSummaryPopupClose();
  });
  const bool reachedHalf = manager.PercentageOfPreviousRaceCompleted >= HALF_RACE;
  // At 0.49 a retry is offered without asking the manager; at exactly 0.5 its answer decides.
  const bool canRetry = reachedHalf ? manager.CanRetryForReward() : true;
  if (PrizeScreen* summary = rewardSummaryPopup->GetComponent<PrizeScreen>()) {
    // Opening showed it once with the flags it had; again now so the buttons match.
    summary->ShowPopup(canRetry, reachedHalf);
  } else {
    Log::Error("RewardGiver: the reward summary popup has no prize screen");
  }
}

void RewardGiver::OnRewardSummaryPopupClose() {
  PrizeManager& manager = RequirePrizeManager();
  if (manager.PercentageOfPreviousRaceCompleted >= HALF_RACE) {
    // With zero stored, a second close fails the check above and cannot draw again for the same
    // run.
    manager.PercentageOfPreviousRaceCompleted = 0.0f;
    // The new chance and the garage reward drawn for it are stored together.
    PlayerPrefs::Transaction options;
    manager.GenerateNewRewardChance();
    if (Global::world) {
      manager.StoreRewards(*Global::world, true);
    } else {
      Log::Error("RewardGiver: no world is selected; new rewards are prepared when a world is chosen");
    }
  }
  if (PrizeScreen* screen = prizeScreen.Get(); screen && screen->GetSceneObject().IsActiveInHierarchy()) screen->Show();
}
