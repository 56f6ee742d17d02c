/*
 * Fills the world screen from Global::world each time it is enabled, and serves as the score store
 * behind its own HiscoreManager. OnEnable picks one of two views by the world's progress: the lock
 * with a message on press, or the scores with a button that starts the endless mode. Awake has to
 * come before that, because the score view uses the manager made there. Labels and buttons are
 * found by name under this screen, and a missing one throws.
 */
#include "menus/WorldOptions.h"

#include <stdexcept>

#include "content/Global.h"
#include "content/Popups.h"
#include "content/World.h"
#include "helpers/SceneExtensions.h"
#include "menus/MenuNavigator.h"
#include "menus/StarManager.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Transform.h"

namespace {
World& SelectedWorld() {
  if (!Global::world) throw std::logic_error("WorldOptions: the world screen was shown without a selected world");
  return *Global::world;
}
}  // namespace

void WorldOptions::StoreHiscore(int newScore) { SelectedWorld().GetWorldProgress().SetAndSaveHiscore(newScore); }

int WorldOptions::GetHiscore() const { return SelectedWorld().GetWorldProgress().GetHiscore(); }

int WorldOptions::GetLastScore() const { return SelectedWorld().lastScore; }

SceneObject& WorldOptions::Child(const std::string& name) {
  Transform* child = SceneExtensions::FindRecursively(GetTransform(), name);
  if (!child) throw std::logic_error("WorldOptions: the world screen has no " + name);
  return child->GetSceneObject();
}

void WorldOptions::SetText(const std::string& name, const std::string& text) {
  Text* label = Child(name).GetComponent<Text>();
  if (!label) throw std::logic_error("WorldOptions: " + name + " has no text");
  label->SetText(text);
}

void WorldOptions::SetButtonAction(const std::string& name, std::function<void()> action) {
  Button* button = Child(name).GetComponent<Button>();
  if (!button) throw std::logic_error("WorldOptions: " + name + " has no button");
  // OnEnable sets the button every time, so without this the actions of earlier worlds would pile
  // up and run together.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

void WorldOptions::Awake() { manager = std::make_unique<HiscoreManager>(*this); }

void WorldOptions::OnEnable() {
  // Only the navigator shows this screen, after choosing a world; a run started from elsewhere
  // (the driver's start) may have cleared the choice since.
  if (!Global::world) {
    Log::Warning("Menus: the world screen was shown without a selected world; it keeps its last contents");
    // The empty action replaces the one set for an earlier world, so a press does nothing instead
    // of starting a run with no world selected.
    SetButtonAction("_Endless Button", [] {});
    return;
  }
  World& world = SelectedWorld();
  const WorldProgress& progress = world.GetWorldProgress();
  SetText("_World Name Text", world.name);
  SetText("_Vehicles Text", "Special Prizes: " + std::to_string(progress.GetRewardsUnlocked()) + " / " +
                                std::to_string(world.GetUnlockableRewards()) + " (" + progress.GetProgressPercentageString() + ")");
  // Only every special prize won opens the world's endless mode.
  const bool endlessOpen = progress.GetProgress() == 1.0f;
  Child("_Endless Locked Text").SetActive(!endlessOpen);
  Child("_Endless Locked").SetActive(!endlessOpen);
  Child("_Endless Score Panel").SetActive(endlessOpen);
  if (endlessOpen) ShowEndlessScores();
  if (endlessOpen) {
    SetButtonAction("_Endless Button", [] { MenuNavigator::LoadEndlessGame(true); });
  } else {
    // The message is built now and kept inside the action, so a press needs no selected world.
    SetButtonAction("_Endless Button", [message = EndlessLockedMessage(world)] { Popups::ShowInfo(message); });
  }
}

std::string WorldOptions::EndlessLockedMessage(const World& world) {
  const int won = world.GetWorldProgress().GetRewardsUnlocked();
  // With 3 of 8 prizes won the text ends in "(3 of 8 won so far).".
  return "Win every special prize of " + world.name + " in its races to open its endless mode (" + std::to_string(won) +
         " of " + std::to_string(world.GetUnlockableRewards()) + " won so far).";
}

void WorldOptions::ShowEndlessScores() {
  World& world = SelectedWorld();
  // Building the status also stores a new record of the last run here.
  const HiscoreStatus status = manager->GetHiscoreStatus();
  Child("_Last Score Panel").SetActive(status.HasLastScoreText());
  // The named children are looked up only when there is a last score; a missing child throws,
  // while one without a StarManager is passed over.
  if (status.HasLastScoreText()) {
    SetText("_Last Score Text", status.GetLastScoreText());
    if (StarManager* stars = Child("_Last Score Stars").GetComponent<StarManager>()) stars->FillStars(world.GetLastScoreStars());
  }
  SetText("_Hiscore Text", status.GetHiscoreText());
  // Comes after the status, so a record stored while building it can already count here.
  if (StarManager* stars = Child("_Hiscore Stars").GetComponent<StarManager>()) stars->FillStars(world.GetHiscoreStars());
}
