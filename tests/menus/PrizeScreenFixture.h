#pragma once
// A small menu scene for the prize screens and the reward giver: a world screen (0) and the
// before-track prize screen (3) under the navigator, the information and question popups, the
// reward summary popup with its after-track prize screen, the car holder, and the reward giver;
// the run scene is empty. A race is "run" by loading the menu scene again with its outcome set,
// as the run rules leave it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Global.h"
#include "engine/core/AnalyticsLog.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/SceneRegistry.h"
#include "helpers/SceneExtensions.h"
#include "helpers/SceneIndex.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/PrizeScreen.h"
#include "menus/RewardGiver.h"
#include "menus/RewardSummaryPopup.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "prizes/PrizeFixture.h"
#include "run/RewardedAdvertisement.h"
#include "scenes/CarModels.h"
#include "scenes/MenuScene.h"

class PrizeScreenTest : public PrizeTest {
 protected:
  static constexpr int WORLD_SCREEN = 0;
  static constexpr int CAR_HOLDER_LAYER = 8;

  // The game's own menu scene in place of the small one (the same names and components).
  bool realMenuScene = false;

  void SetUp() override {
    PrizeTest::SetUp();
    if (realMenuScene) RegisterCarModels();
    SceneManager::RegisterScene(MENU_SCENE_INDEX, realMenuScene ? BuildMenuScene : BuildMenus);
    SceneManager::RegisterScene(RUN_SCENE_INDEX, [] {});
  }
  void TearDown() override {
    RewardedAdvertisement::ResetStatics();
    PrizeTest::TearDown();
  }

  // A new install in the same test: an empty store and the game's state back at its start.
  void FreshInstall() {
    engine::Engine::Shutdown();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    ResetGameState();
    StartEngine();
  }

  // The menu scene over a store holding the chance, on the world screen of the world, then the
  // prize screen.
  void OpenPrizeScreen(World& world, float storedChance) {
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, storedChance);
    LoadMenus();
    Global::world = &world;
    MenuNavigator::INSTANCE->ShowMenu(MenuNavigator::PRIZE_SCREEN_MENU_ID);
    RunFrames(1);
  }

  void LoadMenus() {
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    RunFrames(2);
    ASSERT_NE(MenuNavigator::INSTANCE, nullptr);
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
  // An object of the scene by name, active or not.
  static SceneObject& Named(const std::string& name) {
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
      if (Transform* found = SceneExtensions::FindRecursively(root->GetTransform(), name)) return found->GetSceneObject();
    }
    throw std::logic_error("no object " + name);
  }
  static PrizeScreen& BeforeTrack() { return *Named("_menu_3").GetComponent<PrizeScreen>(); }
  static PrizeScreen& AfterTrack() { return *Named("_Reward Summary").GetComponent<PrizeScreen>(); }
  static RewardSummaryPopup& Summary() { return *Named("_Reward Summary").GetComponent<RewardSummaryPopup>(); }
  static SceneObject& Panel(const std::string& screen, const std::string& panel) {
    Transform* found = SceneExtensions::FindRecursively(Named(screen).GetTransform(), panel);
    if (!found) throw std::logic_error("no " + panel + " under " + screen);
    return found->GetSceneObject();
  }
  static SceneObject& BeforeTrackPanel(const std::string& panel) { return Panel("_menu_3", panel); }
  static SceneObject& AfterTrackPanel(const std::string& panel) { return Panel("_Reward Summary", panel); }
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
  // The texts of the visible popups (information, question, summary).
  static std::string InfoText() {
    InfoPopupMenu* info = InfoPopupMenu::INSTANCE;
    return info && info->IsOpen() ? info->infoText->GetText() : "";
  }
  static std::string QuestionText() {
    YesNoPopupMenu* question = YesNoPopupMenu::INSTANCE;
    return question && question->IsOpen() ? question->text->GetText() : "";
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

 private:
  static SceneObject& Template(const std::string& name, bool withContentText, const std::string& contentName) {
    SceneObject& element = SceneObject::CreateTemplate(name);
    SceneObject::Create("_Prize Goblet", &element.GetTransform()).AddComponent<Image>();
    SceneObject& label = SceneObject::Create("_Label", &element.GetTransform());
    SceneObject::Create("_Prize Goblet Text", &label.GetTransform()).AddComponent<Text>();
    if (withContentText) SceneObject::Create(contentName, &element.GetTransform()).AddComponent<Text>();
    return element;
  }

  static PrizeScreen& AddPrizeScreen(SceneObject& object, PrizeScreenType type) {
    // Templates live until the engine stops; each load of the scene makes its own.
    SceneObject& carElement = Template("Car Prize", false, "");
    SceneObject& abilityElement = Template("Ability Prize", true, "_Ability Text");
    SceneObject& coinElement = Template("Coin Prize", true, "_Coin Text");
    SceneObject& button = SceneObject::CreateTemplate("Prize Button");
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    SceneObject::Create("Text", &button.GetTransform()).AddComponent<Text>();
    Animator& wrapper = SceneObject::CreateTemplate("Attention").AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "Idle";
    controller->states["Idle"] = AnimatorState{};
    controller->states[std::string(PrizeScreen::BUTTON_ATTENTION_STATE)] = AnimatorState{};
    wrapper.controller = controller;
    PrizeScreen& screen = object.AddComponent<PrizeScreen>();
    screen.type = type;
    screen.carPrizeElementTemplate = &carElement;
    screen.vehicleAbilityPrizeElementTemplate = &abilityElement;
    screen.coinPrizeElementTemplate = &coinElement;
    screen.buttonTemplate = &button;
    screen.buttonAnimatorTemplate = &wrapper;
    screen.difficultyText = &SceneObject::Create("_Difficulty Text", &object.GetTransform()).AddComponent<Text>();
    screen.vehiclesText = &SceneObject::Create("_Vehicles Text", &object.GetTransform()).AddComponent<Text>();
    SceneObject& summary = SceneObject::Create("_Summary Panel", &object.GetTransform());
    SceneObject::Create("_Summary Text", &summary.GetTransform()).AddComponent<Text>();
    screen.summaryPanel = &summary;
    screen.prizesPanel = &SceneObject::Create("_Prizes Panel", &object.GetTransform());
    screen.modifyRewardPanel = &SceneObject::Create("_Modify Reward Panel", &object.GetTransform());
    screen.bottomOptionsPanel = &SceneObject::Create("_Bottom Options Panel", &object.GetTransform());
    return screen;
  }

  static void BuildMenus() {
    RegisterCarModels();
    SceneObject::Create("_Global").AddComponent<Global>();
    SceneObject::Create("_PrizeManager").AddComponent<PrizeManager>();
    SceneObject& holder = SceneObject::Create(std::string(PrizeScreen::CAR_HOLDER_NAME));
    holder.SetLayer(CAR_HOLDER_LAYER);
    holder.GetTransform().SetLocalPosition({0, -100, 0});

    SceneObject& info = SceneObject::Create("_Info Popup");
    InfoPopupMenu& infoPopup = info.AddComponent<InfoPopupMenu>();
    infoPopup.infoText = &SceneObject::Create("_Info Text", &info.GetTransform()).AddComponent<Text>();
    SceneObject& question = SceneObject::Create("_Question Popup");
    YesNoPopupMenu& yesNo = question.AddComponent<YesNoPopupMenu>();
    yesNo.text = &SceneObject::Create("_Question Text", &question.GetTransform()).AddComponent<Text>();

    SceneObject& parent = SceneObject::Create("_Menus");
    for (int n = 0; n <= MenuNavigator::PRIZE_SCREEN_MENU_ID; ++n) {
      SceneObject& screen = SceneObject::Create("_menu_" + std::to_string(n), &parent.GetTransform());
      screen.SetActive(false);
    }
    SceneObject& prizeScreenObject = parent.GetTransform().FindChild("_menu_3")->GetSceneObject();
    PrizeScreen& beforeTrack = AddPrizeScreen(prizeScreenObject, PrizeScreenType::BEFORE_TRACK);
    beforeTrack.selectWonVehiclePopup = &yesNo;
    beforeTrack.infoPopup = &infoPopup;

    SceneObject& summaryObject = SceneObject::Create("_Reward Summary");
    RewardSummaryPopup& summary = summaryObject.AddComponent<RewardSummaryPopup>();
    PrizeScreen& afterTrack = AddPrizeScreen(summaryObject, PrizeScreenType::AFTER_TRACK);
    afterTrack.selectWonVehiclePopup = &yesNo;
    afterTrack.infoPopup = &infoPopup;
    summaryObject.SetActive(false);

    RewardGiver& giver = SceneObject::Create("_RewardGiver").AddComponent<RewardGiver>();
    giver.rewardSummaryPopup = &summary;
    giver.prizeScreen = &beforeTrack;

    MenuNavigator& navigator = SceneObject::Create("_MenuNavigator").AddComponent<MenuNavigator>();
    navigator.defaultMenuId = WORLD_SCREEN;
    navigator.menusParent = &parent.GetTransform();
  }
};
