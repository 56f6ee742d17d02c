#pragma once
// The game's own menu scene for the menus' tests, registered as the game registers its scenes,
// with an empty scene in place of the run: a run "ends" by loading the menu scene again with its
// outcome set, as the run rules leave it. Controls are pressed the way a player's tap presses
// them, so a test fails when a control of the scene is wired to the wrong screen or action.
// Base is the fixture underneath (GameTest, or PrizeTest for the prize tables).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "helpers/SceneIndex.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreenId.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Selectable.h"
#include "platform/Text.h"
#include "scenes/GameScenes.h"
#include "support/SceneLookup.h"

template <class Base>
class MenuSceneTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    RegisterGameScenes();
    SceneManager::RegisterScene(RUN_SCENE_INDEX, [] {});
  }

  // The menu scene over what the store holds now, on the screen the navigator comes back to.
  void LoadMenus() {
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    this->RunFrames(2);
    ASSERT_NE(MenuNavigator::INSTANCE, nullptr);
  }

  // Presses the one active control named name, then runs a frame: screens switch at its end.
  void Press(const std::string& name) {
    PressNow(name);
    this->RunFrames(1);
  }
  static void PressNow(const std::string& name) {
    std::vector<Selectable*> controls;
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) CollectActiveControls(*root, name, controls);
    if (controls.size() != 1) {
      throw std::logic_error(std::to_string(controls.size()) + " active controls named " + name);
    }
    controls.front()->OnPointerClick();
  }
  // A press or step that should have led to screen: the test cannot go on anywhere else.
  static void RequireScreen(MenuScreenId screen) {
    if (MenuNavigator::currentMenuId != screen) {
      throw std::logic_error("the menus show screen " + std::to_string(MenuNavigator::currentMenuId) + ", not " +
                             std::to_string(screen));
    }
  }
  // The navigator's own steps, as the game's flow calls them, each followed by a frame.
  void Show(int menuId) {
    MenuNavigator::INSTANCE->ShowMenu(menuId);
    this->RunFrames(1);
  }
  void Back() {
    MenuNavigator::INSTANCE->OnBackPressed();
    this->RunFrames(1);
  }
  // The back key (Escape or Backspace) down in one frame and up in the next.
  void BackKey(KeyCode key = KeyCode::ESCAPE) {
    engine::Engine::QueueKey(key, true);
    this->RunFrames(1);
    engine::Engine::QueueKey(key, false);
    this->RunFrames(1);
  }

  // An object of the scene by name, active or not; the first in the hierarchy's order.
  static SceneObject& Named(const std::string& name) {
    if (SceneObject* found = FindInactive(name.c_str())) return *found;
    throw std::logic_error("no object " + name);
  }
  static SceneObject& Below(SceneObject& object, const std::string& name) {
    if (SceneObject* found = FindBelow(object, name)) return *found;
    throw std::logic_error("no " + name + " under " + object.GetName());
  }
  static SceneObject& ScreenOf(MenuScreenId screen) { return Named(MenuNavigator::ScreenName(screen)); }
  // The numbers of the active screens, which must be exactly one.
  static std::vector<int> ActiveScreens() {
    std::vector<int> active;
    for (int menuId = 0; menuId < MENU_SCREEN_COUNT; ++menuId) {
      if (ScreenOf(static_cast<MenuScreenId>(menuId)).IsActiveSelf()) active.push_back(menuId);
    }
    return active;
  }

  // The texts of the visible information popup and question, or "".
  static std::string InfoText() {
    InfoPopupMenu* info = InfoPopupMenu::INSTANCE;
    return info && info->IsOpen() ? info->infoText->GetText() : "";
  }
  static std::string QuestionText() {
    YesNoPopupMenu* question = YesNoPopupMenu::INSTANCE;
    return question && question->IsOpen() ? question->text->GetText() : "";
  }

 private:
  static void CollectActiveControls(SceneObject& object, const std::string& name, std::vector<Selectable*>& controls) {
    if (!object.IsActiveSelf() || object.IsMarkedForDestroy()) return;
    if (object.GetName() == name) {
      if (Selectable* control = object.GetComponent<Selectable>()) controls.push_back(control);
    }
    for (Transform* child : object.GetTransform().GetChildren()) CollectActiveControls(child->GetSceneObject(), name, controls);
  }
};
