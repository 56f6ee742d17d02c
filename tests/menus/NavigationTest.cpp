// Menu screens, the back stack and the back key, and the popups over the screens, on the game's
// own menu scene: every control that opens a screen, Back through screens and popups, and the
// garage's car that comes and goes with its screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameState.h"
#include "content/Global.h"
#include "content/World.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuSceneFixture.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "scenes/GarageScreen.h"
#include "support/EngineFixture.h"

namespace {

// Drives the loaded menu scene by pressing controls and the back key, then checks the active
// screens, the navigator's history and what the popups' actions recorded. SetUp loads the scene
// and picks up the two popups, so a test body starts on the main menu with an empty history. The
// current screen and the history are static state of MenuNavigator and build up as a test goes on,
// so each expectation depends on the order of the presses before it.
class NavigationTest : public MenuSceneTest<GameTest> {
 protected:
  // The popups are read after LoadMenus because they are objects of the loaded scene. A fatal
  // assertion in SetUp makes gtest skip the test body, so the tests can use both pointers without
  // checking them.
  void SetUp() override {
    MenuSceneTest::SetUp();
    LoadMenus();
    info = InfoPopupMenu::INSTANCE;
    question = YesNoPopupMenu::INSTANCE;
    ASSERT_NE(info, nullptr);
    ASSERT_NE(question, nullptr);
  }

  // Not owned: both point into the scene that SetUp loaded. The platform test restarts the engine,
  // so it reads the question through QuestionText() instead.
  InfoPopupMenu* info = nullptr;
  YesNoPopupMenu* question = nullptr;
};

TEST_F(NavigationTest, TheFirstLoadShowsTheMainMenuWithHiddenPopupsAndNoHistory) {
  EXPECT_EQ(MenuNavigator::INSTANCE->GetScreenCount(), MENU_SCREEN_COUNT) << "a screen for every id";
  EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN});
  EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN);
  EXPECT_TRUE(MenuNavigator::previousMenuIds.empty());
  EXPECT_FALSE(info->IsOpen());
  EXPECT_FALSE(question->IsOpen());
  // The singletons have to be the components on this scene's own popup objects, or the other tests
  // would watch popups that are not on show.
  EXPECT_EQ(info, Named("_Info Popup").GetComponent<InfoPopupMenu>());
  EXPECT_EQ(question, Named("_YesNo Popup").GetComponent<YesNoPopupMenu>());
}

// Each control that leads to a screen, pressed in the order a player reaches them, and the way
// back from each screen by its own back control.
TEST_F(NavigationTest, EveryControlThatOpensAScreenOpensItsOwnAndItsBackControlReturns) {
  // Each row starts on the screen the row before it left. That is why "_Back" can appear five
  // times with different targets.
  const struct {
    const char* control;
    MenuScreenId shows;
  } steps[] = {
      {"_Options", OPTIONS_SCREEN},          {"_Back", MAIN_MENU_SCREEN},
      {"_HowToPlay", HOW_TO_PLAY_SCREEN},    {"_Back", MAIN_MENU_SCREEN},
      {"_Garage", GARAGE_SCREEN},            {"_Done", MAIN_MENU_SCREEN},
      {"_Worlds", WORLD_LIST_SCREEN},        {"_World Button 0", SELECTED_WORLD_SCREEN},
      {"_Race Button", PRIZE_SCREEN},        {"_Back", SELECTED_WORLD_SCREEN},
      {"_Back", WORLD_LIST_SCREEN},          {"_Back", MAIN_MENU_SCREEN},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.control);
    Press(step.control);
    EXPECT_EQ(MenuNavigator::currentMenuId, step.shows);
    // Comparing the whole list also catches a screen left active under the new one.
    EXPECT_EQ(ActiveScreens(), std::vector<int>{step.shows});
  }
  // On the prize screen the history is main menu, world list, selected world; the last three
  // "_Back" presses take them off again, newest first.
  EXPECT_TRUE(MenuNavigator::previousMenuIds.empty());
  EXPECT_EQ(Global::world, &World::GetWorld(0)) << "the world button selected its world";
  EXPECT_FALSE(Application::IsQuitRequested());
}

// Back on the first screen: a desktop asks first, a phone's back key leaves at once as it does in
// every app, and a page has nothing to quit to.
TEST_F(NavigationTest, BackWithNothingToGoBackToAsksOnADesktopQuitsOnAPhoneAndStaysInAPage) {
  // With both flags false, as for the page, the press must neither ask nor quit.
  const struct {
    RuntimePlatform platform;
    bool asks;
    bool quits;
  } cases[] = {
      {RuntimePlatform::HEADLESS, true, false}, {RuntimePlatform::LINUX, true, false},
      {RuntimePlatform::WINDOWS, true, false},  {RuntimePlatform::MACOS, true, false},
      {RuntimePlatform::ANDROID, false, true},  {RuntimePlatform::IPHONE, false, true},
      {RuntimePlatform::WEBGL, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    // The platform is fixed when the engine starts, so each row needs a new one. The reset matters
    // too: a desktop row ends with a quit requested, and the next row expects none after its first
    // press.
    engine::Engine::Shutdown();
    ResetGameState();
    StartEngine(1, c.platform);
    LoadMenus();
    BackKey(KeyCode::BACKSPACE);
    EXPECT_EQ(QuestionText(), c.asks ? "Quit the game?" : "");
    EXPECT_EQ(Application::IsQuitRequested(), c.quits);
    if (!c.asks) continue;
    BackKey();
    EXPECT_EQ(QuestionText(), "") << "Back closes the question";
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN});
    // The question was dismissed, so it has to be raised again before "_Yes" can answer it.
    BackKey();
    Press("_Yes");
    EXPECT_TRUE(Application::IsQuitRequested());
  }
}

TEST_F(NavigationTest, AToBToAKeepsBothOnTheStackAndBackRetracesThem) {
  Show(OPTIONS_SCREEN);
  Show(OPTIONS_SCREEN);
  EXPECT_TRUE(MenuNavigator::previousMenuIds == std::vector<int>{MAIN_MENU_SCREEN}) << "showing the current screen pushes nothing";
  Show(HOW_TO_PLAY_SCREEN);
  Show(OPTIONS_SCREEN);
  // Each change pushes the screen being left, so Options is in the history once while it is also
  // the current screen. Returning to a screen seen before does not cut the history back to it.
  EXPECT_EQ(MenuNavigator::previousMenuIds, (std::vector<int>{MAIN_MENU_SCREEN, OPTIONS_SCREEN, HOW_TO_PLAY_SCREEN}));
  BackKey();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{HOW_TO_PLAY_SCREEN});
  BackKey();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{OPTIONS_SCREEN});
  BackKey();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN});
  // The third press used up the last entry by going to the main menu; the question has to wait for
  // a fourth.
  EXPECT_EQ(QuestionText(), "");
  BackKey();
  EXPECT_EQ(QuestionText(), "Quit the game?") << "nothing left to go back to";
}

TEST_F(NavigationTest, BackClosesOnlyTheVisibleNewestPopupAndRunsItsCloseActionOnce) {
  Show(OPTIONS_SCREEN);
  int closed = 0;
  info->OpenInfoPopup("You don't have enough money.", [&] { ++closed; });
  EXPECT_TRUE(info->IsOpen());
  EXPECT_EQ(InfoText(), "You don't have enough money.");
  // The history holds the main menu at this point, so a press that reached it would leave Options.
  // The open popup has to take the press first.
  BackKey();
  EXPECT_FALSE(info->IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{OPTIONS_SCREEN}) << "the screen stays";
  info->Close();
  EXPECT_EQ(closed, 1) << "a second close runs no close action";
}

TEST_F(NavigationTest, APopupClosedByItsOwnButtonIsConsumedAndTheSamePressGoesBack) {
  Show(HOW_TO_PLAY_SCREEN);
  info->OpenInfoPopup("Saved.", nullptr);
  // Closing by the button bypasses the back key. The next Back must drop whatever entry the popup
  // still has in the open list and go back in that one press, so the player doesn't need a second.
  Press("_InfoClose");
  EXPECT_FALSE(info->IsOpen()) << "its OK button closes it";
  BackKey();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN});
  EXPECT_TRUE(MenuNavigator::INSTANCE->GetOpenPopupMenus().empty());
}

TEST_F(NavigationTest, APopupOpenedTwiceIsRegisteredTwiceAndTheSecondCloseActionReplacesTheFirst) {
  Show(OPTIONS_SCREEN);
  std::vector<std::string> closes;
  info->OpenInfoPopup("first", [&] { closes.push_back("first"); });
  info->OpenInfoPopup("second", [&] { closes.push_back("second"); });
  // There is one popup object but two entries for it, since opening does not look for an earlier
  // entry.
  EXPECT_EQ(MenuNavigator::INSTANCE->GetOpenPopupMenus().size(), 2u);
  BackKey();
  // The first close action is lost, not queued: it runs neither at the second opening nor at the
  // close.
  EXPECT_EQ(closes, std::vector<std::string>{"second"});
  EXPECT_EQ(ActiveScreens(), std::vector<int>{OPTIONS_SCREEN});
  BackKey();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN}) << "the stale second entry is consumed in the same press";
}

TEST_F(NavigationTest, AnInformationOverAQuestionIsClosedFirstAndAScreenChangeClosesEveryPopup) {
  Show(OPTIONS_SCREEN);
  std::vector<std::string> events;
  // The question is opened first, so the information is the newer of the two and Back must close
  // it alone.
  question->OpenYesNoPopup("Unlock?", [&] { events.push_back("yes"); }, [&] { events.push_back("question closed"); });
  info->OpenInfoPopup("Note", [&] { events.push_back("info closed"); });
  BackKey();
  EXPECT_EQ(events, std::vector<std::string>{"info closed"});
  EXPECT_TRUE(question->IsOpen());
  info->OpenInfoPopup("Again", [&] { events.push_back("info closed"); });
  Show(HOW_TO_PLAY_SCREEN);
  // The first "info closed" comes from the Back press, the other two from the screen change. "yes"
  // must be absent: closing a question this way does not answer it.
  EXPECT_EQ(events, (std::vector<std::string>{"info closed", "info closed", "question closed"})) << "newest first";
  EXPECT_FALSE(info->IsOpen());
  EXPECT_FALSE(question->IsOpen());
}

TEST_F(NavigationTest, YesRunsTheYesActionThenTheCloseActionThenHidesAndNoOnlyCloses) {
  std::vector<std::string> events;
  // The actions look at IsOpen() when they run, so the recorded words show whether the popup was
  // still visible. Hiding it before either action would turn "while shown" into "hidden".
  question->OpenYesNoPopup("Buy?", [&] { events.push_back(question->IsOpen() ? "yes while shown" : "yes hidden"); },
                           [&] { events.push_back(question->IsOpen() ? "close while shown" : "close hidden"); });
  EXPECT_EQ(QuestionText(), "Buy?");
  Press("_Yes");
  EXPECT_EQ(events, (std::vector<std::string>{"yes while shown", "close while shown"}));
  EXPECT_FALSE(question->IsOpen());

  events.clear();
  question->OpenYesNoPopup("Really?", [&] { events.push_back("yes"); }, [&] { events.push_back("closed"); });
  // "_No" leaves out the yes action but still runs the close action, so a close action can't tell
  // which button was pressed.
  Press("_No");
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
  EXPECT_FALSE(question->IsOpen());

  question->OpenYesNoPopup("Nothing to do?", nullptr, nullptr);
  Press("_Yes");
  EXPECT_FALSE(question->IsOpen()) << "yes without an action just closes";
}

TEST_F(NavigationTest, APopupShownByOtherMeansIsClosedByCheckClose) {
  // Activating the object directly skips OpenInfoPopup. IsOpen() follows what is visible, while
  // IsOpened() tells whether the popup was opened properly; CheckClose hides a popup for which the
  // two disagree.
  info->GetSceneObject().SetActive(true);
  EXPECT_TRUE(info->IsOpen());
  EXPECT_FALSE(info->IsOpened());
  info->CheckClose();
  EXPECT_FALSE(info->IsOpen());
  info->OpenInfoPopup("Opened properly", nullptr);
  info->CheckClose();
  EXPECT_TRUE(info->IsOpen()) << "a popup opened through Open stays";
}

// The garage's car rig is the companion of the garage screen.
TEST_F(NavigationTest, ACompanionIsShownAndHiddenWithItsScreenAndADestroyedOneOnlyLogs) {
  SceneObject& rig = Named(GarageScreen::RIG_NAME);
  EXPECT_FALSE(rig.IsActiveSelf());
  Show(GARAGE_SCREEN);
  EXPECT_TRUE(rig.IsActiveSelf());
  Show(MAIN_MENU_SCREEN);
  EXPECT_FALSE(rig.IsActiveSelf());
  Show(GARAGE_SCREEN);
  // The frame lets the destruction finish before the screen changes. The rig reference must not be
  // used from here on.
  SceneObject::Destroy(rig);
  RunFrames(1);
  // Empties the log, so the single line expected below can come only from leaving the garage
  // screen.
  engine::Engine::TakeLogLines();
  Show(OPTIONS_SCREEN);
  const std::vector<std::string> lines = engine::Engine::TakeLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("For some reason the scene object to hide as well (possibly Garage Car) is destroyed."),
            std::string::npos) << lines[0];
}

}  // namespace
