// The menu navigator and the popup base on the game's own menu scene: screens by number, the back
// stack, Back through popups, switching at the end of the frame, and the one way to start a run.
// How the navigator collects its screens is shown on a small scene of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Global.h"
#include "content/World.h"
#include "helpers/SceneIndex.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuSceneFixture.h"
#include "menus/PopupMenu.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

// Steps the menu navigator through screens, popups and run starts on the real menu scene. Screen
// changes are queued and take effect as a frame ends, whereas popups open and close at once, so
// several tests look at the state both before and after a frame. The current screen and the back
// stack are static and outlive the scene, unlike the navigator and popup instances. A second
// fixture builds a small scene to show which screens are collected.
class MenuNavigatorTest : public MenuSceneTest<GameTest> {
 protected:
  void SetUp() override {
    // The base registers the scenes, so it has to run before the menus can be loaded.
    MenuSceneTest::SetUp();
    LoadMenus();
  }

  static MenuNavigator& Navigator() { return *MenuNavigator::INSTANCE; }
  static PopupMenu& Info() { return *InfoPopupMenu::INSTANCE; }
  static PopupMenu& Question() { return *YesNoPopupMenu::INSTANCE; }
  static std::vector<int> BackStack() { return MenuNavigator::previousMenuIds; }
};

TEST_F(MenuNavigatorTest, AScreenSwitchesAtTheEndOfTheFrame) {
  Navigator().ShowMenu(OPTIONS_SCREEN);
  // Until the frame has run, both the recorded screen and the active object are still the old
  // ones.
  EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN});
  RunFrames(1);
  EXPECT_EQ(MenuNavigator::currentMenuId, OPTIONS_SCREEN);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{OPTIONS_SCREEN});
}

TEST_F(MenuNavigatorTest, TheBackStackRecordsEveryForwardStepAndBackUnwindsIt) {
  Show(MAIN_MENU_SCREEN);  // the current screen: nothing pushed
  EXPECT_TRUE(BackStack().empty());
  Show(OPTIONS_SCREEN);
  // Showing the main menu is a forward step like the others: it pushes the options screen instead
  // of unwinding to the earlier entry. The stack holds the screens that were left, oldest first.
  Show(MAIN_MENU_SCREEN);
  EXPECT_EQ(BackStack(), (std::vector<int>{MAIN_MENU_SCREEN, OPTIONS_SCREEN}));
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, OPTIONS_SCREEN);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{OPTIONS_SCREEN});
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN);
  EXPECT_TRUE(BackStack().empty());
  // With the stack empty there is no screen to return to, so Back opens the question, and quitting
  // waits for its answer.
  Back();
  EXPECT_EQ(QuestionText(), "Quit the game?") << "the first screen asks before it quits";
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(MenuNavigatorTest, StepsAskedForInOneFrameRunInOrder) {
  Navigator().ShowMenu(OPTIONS_SCREEN);
  Navigator().ShowMenu(HOW_TO_PLAY_SCREEN);
  // The back step must see the two before it as done: main menu to options, options to
  // how-to-play, then back to options. Only the main menu is left on the stack.
  Navigator().OnBackPressed();
  RunFrames(1);
  EXPECT_EQ(MenuNavigator::currentMenuId, OPTIONS_SCREEN);
  EXPECT_EQ(BackStack(), std::vector<int>{MAIN_MENU_SCREEN});
}

TEST_F(MenuNavigatorTest, BackClosesTheNewestVisiblePopupFirst) {
  Show(OPTIONS_SCREEN);
  int closed = 0;
  Info().Open([&] { ++closed; });
  Question().Open(nullptr);
  ASSERT_EQ(Navigator().GetOpenPopupMenus().size(), 2u);
  // The question was opened last, so it closes first; the information popup and the screen stay.
  Back();
  EXPECT_FALSE(Question().IsOpen());
  EXPECT_TRUE(Info().IsOpen());
  EXPECT_EQ(MenuNavigator::currentMenuId, OPTIONS_SCREEN);
  Back();
  EXPECT_FALSE(Info().IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(MenuNavigator::currentMenuId, OPTIONS_SCREEN);
  // Both popups have used up a press each, so the third is the first to reach the screen.
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN);
}

TEST_F(MenuNavigatorTest, APopupClosedByItsOwnButtonIsConsumedAndBackGoesOnInTheSamePress) {
  Show(OPTIONS_SCREEN);
  Info().Open(nullptr);
  // Close hides the popup but leaves its entry in the navigator's list. Back has to drop that
  // entry without spending the press on it, or the player would have to press twice.
  Info().Close();
  Back();
  EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN);
  EXPECT_TRUE(Navigator().GetOpenPopupMenus().empty());
}

TEST_F(MenuNavigatorTest, ShowingAScreenClosesEveryPopupAndRunsTheirCloseActions) {
  std::vector<std::string> order;
  Info().Open([&] { order.push_back("info"); });
  Question().Open([&] { order.push_back("question"); });
  Show(HOW_TO_PLAY_SCREEN);
  // The popups close from the newest to the oldest, the reverse of the order they were opened in.
  EXPECT_EQ(order, (std::vector<std::string>{"question", "info"}));
  EXPECT_FALSE(Info().IsOpen());
  EXPECT_TRUE(Navigator().GetOpenPopupMenus().empty());
}

TEST_F(MenuNavigatorTest, EscapeAndBackspaceAreBack) {
  for (KeyCode key : {KeyCode::ESCAPE, KeyCode::BACKSPACE}) {
    // Each round starts on the main menu and pushes it once, so one key press must both return
    // there and empty the stack.
    Show(HOW_TO_PLAY_SCREEN);
    BackKey(key);
    EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN) << static_cast<int>(key);
    EXPECT_TRUE(BackStack().empty());
  }
}

// The main menu's Play starts the run; the menus come back where it was pressed.
TEST_F(MenuNavigatorTest, TheMenusComeBackOnTheirScreenWithTheirHistoryAfterARun) {
  // The two steps leave a history of main menu and options, which must still be there after the
  // run.
  Show(OPTIONS_SCREEN);
  Show(MAIN_MENU_SCREEN);
  Press("_Play");
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);
  // The instance goes with the menu scene, so code in a run must not count on it.
  EXPECT_EQ(MenuNavigator::INSTANCE, nullptr);
  LoadMenus();
  EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN});
  EXPECT_EQ(BackStack(), (std::vector<int>{MAIN_MENU_SCREEN, OPTIONS_SCREEN}));
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(MenuNavigatorTest, RunsStartInTheirModeAndWorld) {
  World& world = World::GetWorld(3);
  Global::world = &world;
  // With true the chosen world is kept; the call with false further down clears it.
  MenuNavigator::LoadEndlessGame(true);
  EXPECT_TRUE(Global::endlessGame);
  EXPECT_EQ(Global::world, &world);
  // The mode is set by the call itself, but the scene changes only when a frame runs.
  EXPECT_TRUE(SceneManager::IsLoadPending());
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);

  // A track run keeps the world and only turns endless mode off, which is checked without waiting
  // for the load.
  MenuNavigator::LoadTrackGame();
  EXPECT_FALSE(Global::endlessGame);
  EXPECT_EQ(Global::world, &world);

  MenuNavigator::LoadEndlessGame(false);
  EXPECT_TRUE(Global::endlessGame);
  EXPECT_EQ(Global::world, nullptr);
}

TEST_F(MenuNavigatorTest, APopupRunsItsCloseActionOnceWhileVisibleAndReopeningRegistersAgain) {
  PopupMenu& popup = Info();
  int closed = 0;
  bool visibleWhenClosing = false;
  popup.Open([&] {
    ++closed;
    // The popup's visibility is read inside the action, which shows that the action runs before
    // the popup is hidden.
    visibleWhenClosing = popup.IsOpen();
  });
  EXPECT_TRUE(popup.IsOpened());
  popup.Close();
  // Closing an already closed popup must not run the action again.
  popup.Close();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(visibleWhenClosing);
  EXPECT_FALSE(popup.IsOpened());

  int replaced = 0;
  popup.Open([&] { ++closed; });
  popup.Open([&] { ++replaced; });
  // Each Open adds an entry and Close removes none: one from the first opening and two from the
  // reopenings make 3.
  EXPECT_EQ(Navigator().GetOpenPopupMenus().size(), 3u);
  popup.Close();
  // Opening again replaced the pending action without running it, so the count stays at 1 and only
  // the newer action runs.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(replaced, 1);
}

TEST_F(MenuNavigatorTest, CheckCloseHidesAPopupShownWithoutOpen) {
  PopupMenu& popup = Info();
  // Activating the object directly shows the popup without marking it as opened, and CheckClose
  // hides a popup in just that state.
  popup.GetSceneObject().SetActive(true);
  popup.CheckClose();
  EXPECT_FALSE(popup.IsOpen());
  popup.Open(nullptr);
  popup.CheckClose();
  EXPECT_TRUE(popup.IsOpen());
}

// The navigator's own rule for collecting screens needs a scene the game's menu scene cannot be
// (its check refuses a gap, and it starts on screen 0): "_menu_0" to "_menu_3", a "_menu_5" after
// the gap, and screen 1 as the default.
class MenuNavigatorScreensTest : public GameTest {
 protected:
  static constexpr int DEFAULT_MENU = 1;

  static void BuildScreensWithAGap() {
    SceneObject& parent = SceneObject::Create("_Menus");
    // Number 4 is left out, so counting up from 0 stops before "_menu_5".
    for (int n : {0, 1, 2, 3, 5}) SceneObject::Create(MenuNavigator::ScreenName(n), &parent.GetTransform());
    MenuNavigator& navigator = SceneObject::Create("_MenuNavigator").AddComponent<MenuNavigator>();
    navigator.defaultMenuId = DEFAULT_MENU;
    navigator.menusParent = &parent.GetTransform();
  }
};

TEST_F(MenuNavigatorScreensTest, TheScreensAreTheNumberedChildrenUpToTheFirstGapAndTheDefaultIsShownFirst) {
  // This fixture does not register the game's scenes, so the menu index is free for the small one.
  SceneManager::RegisterScene(MENU_SCENE_INDEX, BuildScreensWithAGap);
  SceneManager::LoadScene(MENU_SCENE_INDEX);
  RunFrames(1);
  ASSERT_NE(MenuNavigator::INSTANCE, nullptr);
  EXPECT_EQ(MenuNavigator::INSTANCE->GetScreenCount(), 4) << "_menu_5 lies after the gap";
  EXPECT_EQ(MenuNavigator::currentMenuId, DEFAULT_MENU);
  std::vector<int> active;
  for (int n : {0, 1, 2, 3, 5}) {
    // Find passes over inactive objects, so a screen that is found is an active one.
    if (SceneObject::Find(MenuNavigator::ScreenName(n))) active.push_back(n);
  }
  EXPECT_EQ(active, (std::vector<int>{DEFAULT_MENU, 5})) << "only the default of the screens; the one after the gap is left alone";
  EXPECT_TRUE(MenuNavigator::previousMenuIds.empty());
}

}  // namespace
