// The menu navigator and the popup base on a small menu scene: screens by number, the back stack,
// Back through popups, switching at the end of the frame, and the one way to start a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameState.h"
#include "content/Global.h"
#include "content/World.h"
#include "engine/core/SceneRegistry.h"
#include "helpers/SceneIndex.h"
#include "menus/MenuNavigator.h"
#include "menus/PopupMenu.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class TestPopup final : public ComponentOf<TestPopup, PopupMenu> {};

// Screens "_menu_0" to "_menu_3" (and a "_menu_5" after the gap, which is not a screen), two
// popups, and the navigator showing screen 1 first.
constexpr int SCREENS = 4;
constexpr int DEFAULT_MENU = 1;

class MenuNavigatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    SceneManager::RegisterScene(MENU_SCENE_INDEX, BuildMenus);
    SceneManager::RegisterScene(RUN_SCENE_INDEX, [] {});
    LoadMenus();
  }
  void TearDown() override {
    ResetGameState();
    EngineTest::TearDown();
  }

  static void BuildMenus() {
    SceneObject& parent = SceneObject::Create("_Menus");
    for (int n : {0, 1, 2, 3, 5}) SceneObject::Create("_menu_" + std::to_string(n), &parent.GetTransform());
    for (const char* name : {"_Info", "_Question"}) {
      SceneObject& popup = SceneObject::Create(name);
      popup.AddComponent<TestPopup>();
      popup.SetActive(false);
    }
    MenuNavigator& navigator = SceneObject::Create("_MenuNavigator").AddComponent<MenuNavigator>();
    navigator.defaultMenuId = DEFAULT_MENU;
    navigator.menusParent = &parent.GetTransform();
  }

  void LoadMenus() {
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    RunFrames(1);
    ASSERT_NE(MenuNavigator::INSTANCE, nullptr);
  }

  static MenuNavigator& Navigator() { return *MenuNavigator::INSTANCE; }
  static TestPopup& Popup(const char* name) {
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
      if (root->GetName() == name) return *root->GetComponent<TestPopup>();
    }
    throw std::logic_error(std::string("no popup ") + name);
  }
  // The numbers of the active screens, which must be exactly one.
  static std::vector<int> ActiveScreens() {
    std::vector<int> active;
    for (int n = 0; n <= 5; ++n) {
      if (n != 5 && SceneObject::Find("_menu_" + std::to_string(n))) active.push_back(n);
    }
    return active;
  }
  void Show(int menuId) {
    Navigator().ShowMenu(menuId);
    RunFrames(1);
  }
  void Back() {
    Navigator().OnBackPressed();
    RunFrames(1);
  }
  static std::vector<int> BackStack() { return MenuNavigator::previousMenuIds; }
};

TEST_F(MenuNavigatorTest, FirstLoadShowsTheDefaultScreenOfTheNumberedOnes) {
  EXPECT_EQ(Navigator().GetScreenCount(), SCREENS);  // _menu_5 lies after the gap
  EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{DEFAULT_MENU});
  EXPECT_TRUE(BackStack().empty());
}

TEST_F(MenuNavigatorTest, AScreenSwitchesAtTheEndOfTheFrame) {
  Navigator().ShowMenu(2);
  EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{DEFAULT_MENU});
  RunFrames(1);
  EXPECT_EQ(MenuNavigator::currentMenuId, 2);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{2});
}

TEST_F(MenuNavigatorTest, TheBackStackRecordsEveryForwardStepAndBackUnwindsIt) {
  Show(DEFAULT_MENU);  // the current screen: nothing pushed
  EXPECT_TRUE(BackStack().empty());
  Show(2);
  Show(DEFAULT_MENU);
  EXPECT_EQ(BackStack(), (std::vector<int>{DEFAULT_MENU, 2}));
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, 2);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{2});
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU);
  EXPECT_TRUE(BackStack().empty());
  EXPECT_FALSE(Application::IsQuitRequested());
  Back();
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(MenuNavigatorTest, BackOnTheFirstScreenOfAPageLeavesTheGameRunning) {
  engine::Engine::Shutdown();
  StartEngine(1, RuntimePlatform::WEBGL);
  LoadMenus();
  Back();
  RunFrames(1);
  EXPECT_FALSE(Application::IsQuitRequested());
  EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU);
}

TEST_F(MenuNavigatorTest, StepsAskedForInOneFrameRunInOrder) {
  Navigator().ShowMenu(2);
  Navigator().ShowMenu(3);
  Navigator().OnBackPressed();
  RunFrames(1);
  EXPECT_EQ(MenuNavigator::currentMenuId, 2);
  EXPECT_EQ(BackStack(), std::vector<int>{DEFAULT_MENU});
}

TEST_F(MenuNavigatorTest, BackClosesTheNewestVisiblePopupFirst) {
  Show(2);
  int closed = 0;
  Popup("_Info").Open([&] { ++closed; });
  Popup("_Question").Open(nullptr);
  ASSERT_EQ(Navigator().GetOpenPopupMenus().size(), 2u);
  Back();
  EXPECT_FALSE(Popup("_Question").IsOpen());
  EXPECT_TRUE(Popup("_Info").IsOpen());
  EXPECT_EQ(MenuNavigator::currentMenuId, 2);
  Back();
  EXPECT_FALSE(Popup("_Info").IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(MenuNavigator::currentMenuId, 2);
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU);
}

TEST_F(MenuNavigatorTest, APopupClosedByItsOwnButtonIsConsumedAndBackGoesOnInTheSamePress) {
  Show(2);
  Popup("_Info").Open(nullptr);
  Popup("_Info").Close();
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU);
  EXPECT_TRUE(Navigator().GetOpenPopupMenus().empty());
}

TEST_F(MenuNavigatorTest, ShowingAScreenClosesEveryPopupAndRunsTheirCloseActions) {
  std::vector<std::string> order;
  Popup("_Info").Open([&] { order.push_back("info"); });
  Popup("_Question").Open([&] { order.push_back("question"); });
  Show(3);
  EXPECT_EQ(order, (std::vector<std::string>{"question", "info"}));
  EXPECT_FALSE(Popup("_Info").IsOpen());
  EXPECT_TRUE(Navigator().GetOpenPopupMenus().empty());
}

TEST_F(MenuNavigatorTest, EscapeAndBackspaceAreBack) {
  for (KeyCode key : {KeyCode::ESCAPE, KeyCode::BACKSPACE}) {
    Show(3);
    engine::Engine::QueueKey(key, true);
    RunFrames(1);
    engine::Engine::QueueKey(key, false);
    RunFrames(1);
    EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU) << static_cast<int>(key);
    EXPECT_TRUE(BackStack().empty());
  }
}

TEST_F(MenuNavigatorTest, TheMenusComeBackOnTheirScreenWithTheirHistoryAfterARun) {
  Show(2);
  Show(3);
  MenuNavigator::LoadEndlessGame(false);
  RunFrames(2);
  EXPECT_EQ(MenuNavigator::INSTANCE, nullptr);
  LoadMenus();
  EXPECT_EQ(MenuNavigator::currentMenuId, 3);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{3});
  EXPECT_EQ(BackStack(), (std::vector<int>{DEFAULT_MENU, 2}));
}

TEST_F(MenuNavigatorTest, RunsStartInTheirModeAndWorld) {
  World& world = World::GetWorld(3);
  Global::world = &world;
  MenuNavigator::LoadEndlessGame(true);
  EXPECT_TRUE(Global::endlessGame);
  EXPECT_EQ(Global::world, &world);
  EXPECT_TRUE(SceneManager::IsLoadPending());
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);

  MenuNavigator::LoadTrackGame();
  EXPECT_FALSE(Global::endlessGame);
  EXPECT_EQ(Global::world, &world);

  MenuNavigator::LoadEndlessGame(false);
  EXPECT_TRUE(Global::endlessGame);
  EXPECT_EQ(Global::world, nullptr);
}

TEST_F(MenuNavigatorTest, APopupRunsItsCloseActionOnceWhileVisibleAndReopeningRegistersAgain) {
  TestPopup& popup = Popup("_Info");
  int closed = 0;
  bool visibleWhenClosing = false;
  popup.Open([&] {
    ++closed;
    visibleWhenClosing = popup.IsOpen();
  });
  EXPECT_TRUE(popup.IsOpened());
  popup.Close();
  popup.Close();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(visibleWhenClosing);
  EXPECT_FALSE(popup.IsOpened());

  int replaced = 0;
  popup.Open([&] { ++closed; });
  popup.Open([&] { ++replaced; });
  EXPECT_EQ(Navigator().GetOpenPopupMenus().size(), 3u);
  popup.Close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(replaced, 1);
}

TEST_F(MenuNavigatorTest, CheckCloseHidesAPopupShownWithoutOpen) {
  TestPopup& popup = Popup("_Info");
  popup.GetSceneObject().SetActive(true);
  popup.CheckClose();
  EXPECT_FALSE(popup.IsOpen());
  popup.Open(nullptr);
  popup.CheckClose();
  EXPECT_TRUE(popup.IsOpen());
}

}  // namespace
