#pragma once
// The prize screens and the reward giver on the game's own menu scene: the before-track prize
// screen reached from the world list as a player reaches it, the reward summary popup with its
// after-track prize screen, and the car holder. A race is "run" by loading the menu scene again
// with its outcome set, as the run rules leave it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "content/Global.h"
#include "engine/core/AnalyticsLog.h"
#include "engine/core/LocalAdvertisement.h"
#include "helpers/SceneExtensions.h"
#include "helpers/SceneIndex.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuSceneFixture.h"
#include "menus/PrizeScreen.h"
#include "menus/RewardGiver.h"
#include "menus/RewardSummaryPopup.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "prizes/PrizeFixture.h"
#include "run/RewardedAdvertisement.h"
#include "scenes/PrizeScreens.h"

class PrizeScreenTest : public MenuSceneTest<PrizeTest> {
 protected:
  void TearDown() override {
    RewardedAdvertisement::ResetStatics();
    MenuSceneTest::TearDown();
  }

  // A new install in the same test: an empty store and the game's state back at its start.
  void FreshInstall() {
    engine::Engine::Shutdown();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    ResetGameState();
    StartEngine();
  }

  // The menu scene over a store holding the chance, then the world list, the world (unlocked for
  // the test) and its race control: the prize screen.
  void OpenPrizeScreen(World& world, float storedChance) {
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, storedChance);
    world.GetWorldProgress().SetAndSaveUnlockedWorld(true);
    LoadMenus();
    Press("_Worlds");
    Press("_World Button " + std::to_string(world.id));
    Press("_Race Button");
    RequireScreen(PRIZE_SCREEN);
    if (Global::world != &world) throw std::logic_error("the world button selected another world");
  }

  // The run ends as the run rules end it, and the menu scene comes back.
  void FinishRace(int place, float percentage) {
    ASSERT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX) << "no race was started";
    Prizes().FinishingPosition = place;
    Prizes().PercentageOfPreviousRaceCompleted = percentage;
    RewardGiver::previousGameWasTrackGame = true;
    LoadMenus();
  }
  // "Start" on the prize screen, then the race ends with this outcome.
  void RaceFromPrizeScreen(int place, float percentage) {
    Click(BeforeTrackPanel("_Bottom Options Panel"), "Start");
    RunFrames(1);
    FinishRace(place, percentage);
  }

  static PrizeManager& Prizes() { return *PrizeManager::Get(); }
  static PrizeScreen& BeforeTrack() { return *ScreenOf(PRIZE_SCREEN).GetComponent<PrizeScreen>(); }
  static PrizeScreen& AfterTrack() { return *Named("_Reward Summary").GetComponent<PrizeScreen>(); }
  static RewardSummaryPopup& Summary() { return *Named("_Reward Summary").GetComponent<RewardSummaryPopup>(); }
  static SceneObject& BeforeTrackPanel(const std::string& panel) { return Below(ScreenOf(PRIZE_SCREEN), panel); }
  static SceneObject& AfterTrackPanel(const std::string& panel) { return Below(Named("_Reward Summary"), panel); }
  static std::string TextOf(SceneObject& object) { return object.GetComponentInChildren<Text>(true)->GetText(); }

  // The labels of the active buttons under a panel, in order.
  static std::vector<std::string> ButtonTexts(SceneObject& panel) {
    std::vector<Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    std::vector<std::string> texts;
    for (Button* button : buttons) texts.push_back(button->GetComponentInChildren<Text>()->GetText());
    return texts;
  }
  static std::vector<std::string> Options() { return ButtonTexts(BeforeTrackPanel("_Modify Reward Panel")); }
  static std::vector<std::string> SummaryButtons() { return ButtonTexts(AfterTrackPanel("_Bottom Options Panel")); }
  // Presses the active button under the panel that shows exactly this text.
  static void Click(SceneObject& panel, const std::string& text) {
    std::vector<Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    for (Button* button : buttons) {
      if (button->GetComponentInChildren<Text>()->GetText() == text) {
        button->OnPointerClick();
        return;
      }
    }
    throw std::logic_error("no button " + text + " under " + panel.GetName());
  }
  static void ClickOption(const std::string& text) { Click(BeforeTrackPanel("_Modify Reward Panel"), text); }

  // The shown reward elements of a panel: the goblet text, the goblet colour and the element's
  // own text ("car" for a car element).
  struct Element {
    std::string goblet;
    Color gobletColor;
    std::string content;
  };
  static std::vector<Element> Elements(SceneObject& prizesPanel) {
    std::vector<Element> elements;
    for (Transform* child : prizesPanel.GetTransform().GetChildren()) {
      SceneObject& element = child->GetSceneObject();
      if (!element.IsActiveSelf()) continue;
      Element shown;
      shown.goblet = SceneExtensions::FindRecursively(element.GetTransform(), "_Prize Goblet Text")->GetSceneObject().GetComponent<Text>()->GetText();
      shown.gobletColor = element.GetTransform().FindChild("_Prize Goblet")->GetSceneObject().GetComponent<Image>()->GetColor();
      if (Transform* ability = SceneExtensions::FindRecursively(element.GetTransform(), "_Ability Text")) {
        shown.content = ability->GetSceneObject().GetComponent<Text>()->GetText();
      } else if (Transform* coins = SceneExtensions::FindRecursively(element.GetTransform(), "_Coin Text")) {
        shown.content = coins->GetSceneObject().GetComponent<Text>()->GetText();
      } else {
        shown.content = "car";
      }
      elements.push_back(shown);
    }
    return elements;
  }
  static std::vector<std::string> Contents(SceneObject& prizesPanel) {
    std::vector<std::string> contents;
    for (const Element& element : Elements(prizesPanel)) contents.push_back(element.content);
    return contents;
  }
  // The car model under the holder, or -1.
  static int CarOnHolder() {
    SceneObject& holder = Named("_Car2RederTextureCarHolder");
    for (Transform* child : holder.GetTransform().GetChildren()) {
      if (!child->GetSceneObject().IsActiveSelf()) continue;
      const std::string& name = child->GetName();
      if (name.rfind("car_", 0) == 0) return std::stoi(name.substr(4));
    }
    return -1;
  }

  static std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> names;
    for (const Json& event : engine::AnalyticsLog::Get().GetEvents()) names.push_back(event["event"]);
    return names;
  }
  // Sets the outcome of the next videos and, for a watched one, watches it to its end.
  static void SetVideos(engine::AdMode mode, double delay = 0) { engine::LocalAdvertisement::Get().SetMode(mode, delay); }
  // Lets the requested video come (or time out), plays it to its end card and closes it.
  void WatchVideoToTheEnd() {
    for (int half = 0; half < 40 && RewardedAdvertisement::IsShowingAd(); ++half) {
      RunFrames(30);
      if (SceneObject* close = SceneObject::Find(engine::LocalAdvertisement::CLOSE_BUTTON_NAME)) {
        close->GetComponent<Button>()->onClick.Invoke();
      }
    }
    RunFrames(2);
  }
};
