/*
 * Builds the before-track prize screen and the after-track summary from the prize manager's
 * rewards. Show chooses the reward set by the screen's type and hands it to the five Fill methods;
 * panels with elements or buttons are emptied and filled with new template clones. Button actions
 * run much later, so they hold a Ref to the screen, test it before use and fetch the manager
 * again. An option that changes the rewards ends in another Show, which replaces the buttons,
 * including the one just pressed.
 */
#include "menus/PrizeScreen.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>
#include <utility>

#include "content/CarData.h"
#include "content/CarSettings.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/VehicleAbility.h"
#include "content/World.h"
#include "content/WorldDifficulty.h"
#include "helpers/Misc.h"
#include "helpers/SceneExtensions.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/PopupMenu.h"
#include "menus/RewardGiver.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Analytics.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "prizes/CarReward.h"
#include "prizes/CoinReward.h"
#include "prizes/PrizeManager.h"
#include "prizes/Rewards.h"
#include "prizes/VehicleAbilityReward.h"
#include "run/Car.h"
#include "run/RewardedAdvertisement.h"

// Components run from 0 to 1, so a green of 235 out of 255 becomes about 0.92 and a blue of 4
// about 0.016.
const Color PrizeScreen::FIRST_PLACE_COLOR{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

namespace {

// Turns a missing manager into an exception, so callers can use the reference without a test.
// Button actions call it again when they run instead of keeping the reference.
PrizeManager& RequirePrizeManager() {
  PrizeManager* manager = PrizeManager::Get();
  if (!manager) throw std::logic_error("PrizeScreen: the menu scene has no PrizeManager");
  return *manager;
}

// Takes the children off at once (so that nothing of this frame sees them any more) and
// destroys them at the end of the frame.
void RemoveAllChildren(Transform& transform) {
  // Walks a copy of the child list, so the list itself may change while the children are switched
  // off.
  for (Transform* child : std::vector<Transform*>(transform.GetChildren())) child->GetSceneObject().SetActive(false);
  SceneExtensions::DestroyChildren(transform);
}

// Null means either that no object has the name or that the object found has no text component.
Text* FindText(SceneObject& root, std::string_view name) {
  Transform* found = SceneExtensions::FindRecursively(root.GetTransform(), name);
  return found ? found->GetSceneObject().GetComponent<Text>() : nullptr;
}

// A template without the named text costs one label and a log entry; the rest of the screen is
// still built.
void SetNamedText(SceneObject& root, std::string_view name, const std::string& text) {
  if (Text* label = FindText(root, name)) {
    label->SetText(text);
  } else {
    Log::Error("PrizeScreen: the element " + root.GetName() + " has no text " + std::string(name));
  }
}

SceneObject& CloneUnder(const SceneObject& original, Transform& parent) {
  SceneObject& clone = SceneObject::Instantiate(original);
  clone.GetTransform().SetParent(&parent, false);
  return clone;
}

}  // namespace

Color PrizeScreen::GobletColor(int place) {
  switch (place) {
    case 1: return FIRST_PLACE_COLOR;
    case 3: return Misc::BRONZE;
    default: return Color::White();
  }
}

void PrizeScreen::Awake() {
  carToRenderTextureCarHolder = SceneObject::Find(CAR_HOLDER_NAME);
  // Only a warning: CreatePrizeElement still makes the car's element without a holder, just with
  // no model for its picture.
  if (!carToRenderTextureCarHolder) Log::Warning("PrizeScreen: no car holder named " + std::string(CAR_HOLDER_NAME));
}

void PrizeScreen::OnEnable() {
  // Right after a track run the before-track screen waits for the summary to close; the reward
  // giver fills it then.
  if (Global::world && (type == PrizeScreenType::AFTER_TRACK || !RewardGiver::previousGameWasTrackGame)) Show();
}

void PrizeScreen::ShowPopup(bool retry, bool watchAdToRetry) {
  // Both flags must be set before Show, because FillBottomOptionsPanel reads them to build the
  // retry button. They stay set, so a later Show from OnEnable offers the same retry.
  canRetry = retry;
  watchAdForRetry = watchAdToRetry;
  Show();
}

void PrizeScreen::Show() {
  PrizeManager& manager = RequirePrizeManager();
  // A before-track screen stores the rewards anew on each Show. A summary does so only when no
  // race is prepared; with a prepared race it needs no selected world and leaves the rewards
  // alone.
  if (!manager.HasPreparedRace() || type == PrizeScreenType::BEFORE_TRACK) {
    if (!Global::world) {
      Log::Error("PrizeScreen: no world is selected; the screen stays as it is");
      return;
    }
    manager.StoreRewards(*Global::world, false);
  }
  // The shared pointer keeps the rewards alive through the five fills, which take them by
  // reference. Both early returns come before the first fill, so the panels then keep their old
  // content.
  const std::shared_ptr<Rewards> rewards =
      type == PrizeScreenType::BEFORE_TRACK ? manager.GetStoredRaceRewards() : manager.GetLastGivenRewards();
  if (!rewards) {
    Log::Error("PrizeScreen: no reward was given yet; the summary stays as it is");
    return;
  }
  const int place = manager.FinishingPosition;
  FillTopPanel(*rewards);
  FillSummaryPanel(*rewards, place);
  FillPrizesPanel(*rewards);
  FillModifyRewardPanel(*rewards);
  FillBottomOptionsPanel(*rewards, place);
}

void PrizeScreen::FillTopPanel(const Rewards& rewards) {
  const World& world = rewards.GetWorld();
  // Rounds up, so a fraction of a percent still shows: 0.301 gives 30.1 and reads 31%.
  const int percent = static_cast<int>(std::ceil(rewards.GetDifficulty() * 100.0f));
  difficultyText->SetText("Mode: " + world.difficulty->Name + " + " + std::to_string(percent) + "%");
  vehiclesText->SetText("Special Prizes: " + std::to_string(world.GetWorldProgress().GetRewardsUnlocked()) + " / " +
                        std::to_string(world.GetUnlockableRewards()));
}

void PrizeScreen::FillSummaryPanel(const Rewards& rewards, int place) {
  // Place 0 names no finishing place, so there is no sentence to show and the panel is hidden.
  const bool shown = type == PrizeScreenType::AFTER_TRACK && place != 0;
  summaryPanel->SetActive(shown);
  if (!shown) return;
  if (Text* line = summaryPanel->GetComponentInChildren<Text>(true)) {
    line->SetText("You finished in " + Misc::NumberToOrdinal(place) + " place and win " +
                  rewards.GetRewardDescription(place) + ".");
  }
}

void PrizeScreen::FillPrizesPanel(const Rewards& rewards) {
  Transform& panel = prizesPanel->GetTransform();
  RemoveAllChildren(panel);
  // Slots 0 to 2 stand for places 1 to 3, and the list must have an entry for each, if only a null
  // one. A null slot is skipped without moving the others up: with slot 1 empty, the elements
  // still read places 1 and 3.
  for (int slot = 0; slot < 3; ++slot) {
    const std::shared_ptr<Reward>& reward = rewards.GetRewards()[slot];
    if (!reward) continue;
    const int place = slot + 1;
    SceneObject& element = CreatePrizeElement(*reward);
    SetNamedText(element, GOBLET_TEXT_NAME, Misc::NumberToOrdinal(place));
    // The goblet is optional: an element without one, or without an image on it, keeps the
    // template's look.
    if (Transform* goblet = element.GetTransform().FindChild(GOBLET_NAME)) {
      if (Image* image = goblet->GetSceneObject().GetComponent<Image>()) image->SetColor(GobletColor(place));
    }
    element.GetTransform().SetParent(&panel, false);
  }
}

// Makes an unparented element for the reward's kind; FillPrizesPanel adds the place and puts it in
// the panel. A car also loads its model into the holder, outside the panel.
SceneObject& PrizeScreen::CreatePrizeElement(const Reward& reward) {
  if (const auto* car = dynamic_cast<const CarReward*>(&reward)) {
    SceneObject& element = SceneObject::Instantiate(*carPrizeElementTemplate);
    if (SceneObject* holder = carToRenderTextureCarHolder.Get()) {
      // The holder shows one model at a time. The old one is switched off at once, as its
      // destruction waits for the end of the frame and the camera would otherwise see both.
      RemoveAllChildren(holder->GetTransform());
      SceneObject& model = Car::LoadCar(car->GetCarData().GetCarId());
      model.GetTransform().SetParent(&holder->GetTransform(), false);
      // Only the holder's camera sees it, not the menu's.
      model.SetLayerRecursively(holder->GetLayer());
    }
    return element;
  }
  if (dynamic_cast<const VehicleAbilityReward*>(&reward)) {
    SceneObject& element = SceneObject::Instantiate(*vehicleAbilityPrizeElementTemplate);
    SetNamedText(element, ABILITY_TEXT_NAME, Misc::UppercaseFirst(reward.GetDescription()));
    return element;
  }
  // The cast to a reference throws std::bad_cast for a reward of some other kind, so a new kind
  // needs its own branch above.
  const auto& coins = dynamic_cast<const CoinReward&>(reward);
  SceneObject& element = SceneObject::Instantiate(*coinPrizeElementTemplate);
  SetNamedText(element, COIN_TEXT_NAME, "x" + Misc::AmountToString(coins.GetAmount()));
  return element;
}

void PrizeScreen::FillModifyRewardPanel(const Rewards& rewards) {
  Transform& panel = modifyRewardPanel->GetTransform();
  RemoveAllChildren(panel);
  modifyRewardPanel->SetActive(type == PrizeScreenType::BEFORE_TRACK);
  // Tests the hierarchy, not just the type, so no buttons are made while a parent object is
  // inactive either. The old buttons are gone by now in both cases.
  if (!modifyRewardPanel->IsActiveInHierarchy()) return;
  PrizeManager& manager = RequirePrizeManager();
  const World& world = rewards.GetWorld();
  CreateButton(REROLL_TEXT, panel,
               PaidByVideo(
                   [](const World& w) {
                     // The new chance is generated before the rewards are stored with true.
                     // PaidByVideo then calls Show, which on this screen stores them once more
                     // with false.
                     RequirePrizeManager().GenerateNewRewardChance();
                     RequirePrizeManager().StoreRewards(w, true);
                   },
                   REROLL_EVENT, world),
               false);
  // This option costs no video, so its action does what PaidByVideo does for the others: it
  // changes the rewards and then calls Show itself.
  if (manager.CanGetEasierRewards(rewards)) {
    Ref<PrizeScreen> self(this);
    // The button keeps the world's address, not a copy, so the world must outlive the button.
    const World* target = &world;
    CreateButton(EASIER_TEXT, panel,
                 [self, target] {
                   RequirePrizeManager().StoreEasierRewards(*target);
                   if (PrizeScreen* screen = self.Get()) screen->Show();
                 },
                 false);
  }
  if (manager.HasOptionalGarageReward()) {
    CreateButton(SPECIAL_TEXT, panel,
                 PaidByVideo([](const World& w) { RequirePrizeManager().ReplaceFirstRewardWithOptionalGarageReward(w); },
                             SPECIAL_EVENT, world),
                 true);
  }
  if (manager.CanMultiplyCoinReward()) {
    CreateButton(std::string(COINS_TEXT_PREFIX) + std::to_string(PrizeManager::OPTION_COIN_MULTIPLIER_AMOUNT), panel,
                 PaidByVideo([](const World& w) { RequirePrizeManager().MultiplyCoinReward(w); }, COINS_EVENT, world),
                 true);
  }
}

std::function<void()> PrizeScreen::PaidByVideo(std::function<void(const World&)> action, std::string_view eventName,
                                               const World& world) {
  // The wait for a video lives on the application object, so a video can end after the player
  // has left this screen, even during the race it started: the option then changes nothing (it
  // would change the rewards, speeds and finish score of a race under way, or of another world).
  Ref<PrizeScreen> self(this);
  // The address also serves as the world's identity: when the video ends it is compared with
  // Global::world, so a different World object counts as another world even with equal content.
  const World* target = &world;
  // Copied into a string, because the characters behind a view need not last until the video ends.
  const std::string event(eventName);
  return [self, action = std::move(action), target, event] {
    // The first callback runs when the video has earned the option, the second when it has not.
    // Both get copies of what they need, so the button's own action stays whole and can be pressed
    // again.
    RewardedAdvertisement::Show(
        [self, action, target, event] {
          PrizeScreen* screen = self.Get();
          // The null test has to come first, since the next one uses the screen. A screen that
          // still exists but is hidden is refused as well.
          if (!screen || !screen->GetSceneObject().IsActiveInHierarchy() || Global::world != target) {
            Log::Warning("PrizeScreen: a video ended after its prize screen was left; " + event + " is not applied");
            return;
          }
          // The action runs before Show, so the rebuilt panels and options reflect the changed
          // rewards. The event is sent only for an option that was applied.
          action(*target);
          Analytics::CustomEvent(event);
          screen->Show();
        },
        [self] {
          // Unlike the success path, this asks only whether the screen still exists: a hidden
          // screen opens the popup too, and a destroyed one leaves just a log entry.
          if (PrizeScreen* screen = self.Get()) {
            screen->ShowVideoFailure();
          } else {
            Log::Info("PrizeScreen: " + std::string(VIDEO_FAILED_TEXT));
          }
        });
  };
}

void PrizeScreen::ShowVideoFailure() {
  // A skipped video did load: the player is told what the reward asks for, not of a failure.
  const bool skipped = RewardedAdvertisement::GetLastDenial() == RewardedAdvertisement::Denial::SKIPPED;
  const std::string text(skipped ? VIDEO_SKIPPED_TEXT : VIDEO_FAILED_TEXT);
  if (InfoPopupMenu* popup = infoPopup.Get()) {
    popup->OpenInfoPopup(text, nullptr);
  } else {
    Log::Error("PrizeScreen: no information popup for: " + text);
  }
}

void PrizeScreen::FillBottomOptionsPanel(const Rewards& rewards, int place) {
  Transform& panel = bottomOptionsPanel->GetTransform();
  RemoveAllChildren(panel);
  Ref<PrizeScreen> self(this);
  // Before a race there is nothing to claim or retry, so "Start" is the only button and the place
  // is not used.
  if (type == PrizeScreenType::BEFORE_TRACK) {
    CreateButton(START_TEXT, panel, [] { MenuNavigator::LoadTrackGame(); }, false);
    return;
  }
  std::shared_ptr<Reward> won = rewards.GetWonReward(place);
  if (won) {
    // The action holds the reward itself, so it stays valid even if the manager replaces its
    // rewards while the summary is open.
    CreateButton(CLAIM_TEXT, panel, [self, won] {
      if (PrizeScreen* screen = self.Get()) screen->Claim(won);
    }, false);
  } else {
    CreateButton(CONTINUE_TEXT, panel, [self] {
      if (PrizeScreen* screen = self.Get()) screen->ClosePopup();
    }, false);
  }
  if (canRetry) {
    // Both labels run the same Retry. With a won reward the panel offers "Claim" and "Claim &
    // Retry", without one "Continue" and "Retry".
    CreateButton(won ? CLAIM_AND_RETRY_TEXT : RETRY_TEXT, panel, [self] {
      if (PrizeScreen* screen = self.Get()) screen->Retry();
    }, false);
  }
}

void PrizeScreen::ClosePopup() {
  // The popup is looked for on this component's own scene object, by the base class, so whichever
  // kind of popup holds the summary is found.
  if (PopupMenu* popup = GetComponent<PopupMenu>()) {
    popup->Close();
  } else {
    Log::Error("PrizeScreen: the summary has no popup to close");
  }
}

// Closes the summary and then, for a car or an ability, asks whether to select it. Nothing here
// hands out the reward; a yes only changes the selection.
void PrizeScreen::Claim(std::shared_ptr<Reward> won) {
  // Closing runs the reward giver's close action, which may rebuild the rewards; the won reward
  // is held here so the question below still refers to it.
  ClosePopup();
  YesNoPopupMenu* question = selectWonVehiclePopup.Get();
  if (auto* car = dynamic_cast<CarReward*>(won.get())) {
    // The answer comes after this method has returned and keeps only this address, not the reward,
    // so the car's data must live until then. The same goes for the ability below.
    CarData* data = &car->GetCarData();
    if (question) question->OpenYesNoPopup(std::string(SELECT_VEHICLE_QUESTION), [data] { GarageManager::SetSelectedVehicle(*data); }, nullptr);
  } else if (auto* ability = dynamic_cast<VehicleAbilityReward*>(won.get())) {
    VehicleAbility* chosen = &ability->GetAbility();
    if (question) question->OpenYesNoPopup(std::string(SELECT_ABILITY_QUESTION), [chosen] { Global::GetCarSettings().SetSelectedAbility(*chosen); }, nullptr);
  } else {
    // Any other reward, such as coins, has nothing to select, so it leaves before the complaint
    // about a missing question popup.
    return;
  }
  if (!question) Log::Error("PrizeScreen: no question popup to offer selecting the won reward");
}

void PrizeScreen::Retry() {
  // The flag plays no video here: it decides whether the manager is told of the retry, which has
  // to happen before the track is loaded.
  if (watchAdForRetry) RequirePrizeManager().RetryForRewardStarted();
  MenuNavigator::LoadTrackGame();
}

// Clones the button template, labels it and attaches the action. The action is moved into the
// listener, so it cannot be used after that.
void PrizeScreen::CreateButton(std::string_view text, Transform& parent, std::function<void()> action, bool animate) {
  SceneObject& button = SceneObject::Instantiate(*buttonTemplate);
  if (Text* label = button.GetComponentInChildren<Text>(true)) label->SetText(std::string(text));
  Transform* holder = &parent;
  // An animated button goes inside a clone of the animator template, and that clone goes into the
  // panel. Emptying the panel therefore removes wrapper and button together.
  if (animate) {
    SceneObject& wrapper = CloneUnder(buttonAnimatorTemplate->GetSceneObject(), parent);
    if (Animator* animator = wrapper.GetComponent<Animator>()) animator->Play(BUTTON_ATTENTION_STATE);
    holder = &wrapper.GetTransform();
  }
  button.GetTransform().SetParent(holder, false);
  if (Button* control = button.GetComponentInChildren<Button>(true)) {
    control->onClick.AddListener(std::move(action));
  } else {
    // The clone stays in the panel with its label, but pressing it does nothing, so the fault is
    // logged.
    Log::Error("PrizeScreen: the button template has no button");
  }
}
