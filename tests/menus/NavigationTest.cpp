// Menu screens, the back stack and the back key, and the popups over the screens, on a small
// scene of three screens and the two popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameState.h"
#include "menus/HideMenuListener.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "support/EngineFixture.h"

namespace {

// Checks screens, history and popups on objects built straight into the running engine, with real
// key events for Back. BuildMenus has to come first in a test, since it fills the pointers the
// helpers and tests use. A test then shows screens or opens popups, runs frames, and compares the
// active screens with the navigator's static stack. Those statics are reset before and after each
// test, so no history passes from one to the next.
class NavigationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    MenuNavigator::ResetStatics();
  }
  void TearDown() override {
    // The engine stops first, so the scene's objects are gone before the static state they use is
    // reset.
    engine::Engine::Shutdown();
    ResetGameState();
    MenuNavigator::ResetStatics();
    EngineTest::TearDown();
  }

  // Screens _menu_0 to _menu_2 under one parent, the information popup and the question, and the
  // navigator with screen 0 as its default; one frame run.
  void BuildMenus(int defaultMenuId = 0) {
    SceneObject& parent = SceneObject::Create("_Menus");
    // The pointers are kept so that a test can reach a screen while it is inactive.
    for (int n = 0; n < 3; ++n) screens.push_back(&SceneObject::Create("_menu_" + std::to_string(n), &parent.GetTransform()));
    SceneObject::Create("_menu_4", &parent.GetTransform());  // after a gap: not a screen
    info = &AddPopup<InfoPopupMenu>("_Info Popup");
    // Child 0 is the Text object that AddPopup creates as the popup's only child; another child
    // made before it would break this lookup.
    info->infoText = info->GetSceneObject().GetTransform().GetChild(0).GetSceneObject().GetComponent<Text>();
    question = &AddPopup<YesNoPopupMenu>("_YesNo Popup");
    question->text = question->GetSceneObject().GetTransform().GetChild(0).GetSceneObject().GetComponent<Text>();
    // Outside a scene build a component wakes as it is added: its settings come first.
    SceneObject& object = SceneObject::Create("_Navigator");
    object.SetActive(false);
    navigator = &object.AddComponent<MenuNavigator>();
    navigator->menusParent = &parent.GetTransform();
    navigator->defaultMenuId = defaultMenuId;
    // Activation wakes the navigator with its parent and default already set; the frame after it
    // lets the first screen appear.
    object.SetActive(true);
    RunFrames(1);
  }

  // Makes the popup with its text child in place before the popup component is added. The caller
  // still has to connect that text to the component's own field.
  template <class Popup>
  Popup& AddPopup(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    SceneObject::Create("Text", &object.GetTransform()).AddComponent<Text>();
    return object.AddComponent<Popup>();
  }

  void Show(int menuId) {
    navigator->ShowMenu(menuId);
    RunFrames(1);
  }
  // Goes through the input queue, so the key handling is tested too. Press and release get a frame
  // each, which lets a following call count as a new press.
  void Back(KeyCode key = KeyCode::ESCAPE) {
    engine::Engine::QueueKey(key, true);
    RunFrames(1);
    engine::Engine::QueueKey(key, false);
    RunFrames(1);
  }
  // The numbers of the active screens.
  std::vector<int> ActiveScreens() const {
    std::vector<int> active;
    for (int n = 0; n < 3; ++n) {
      // Relies on Find passing over inactive objects.
      if (SceneObject::Find("_menu_" + std::to_string(n))) active.push_back(n);
    }
    return active;
  }

  std::vector<SceneObject*> screens;
  MenuNavigator* navigator = nullptr;
  InfoPopupMenu* info = nullptr;
  YesNoPopupMenu* question = nullptr;
};

TEST_F(NavigationTest, TheFirstLoadShowsTheDefaultScreenWithHiddenPopupsAndNoHistory) {
  // Starts on the last screen, so showing the default cannot be confused with showing the first.
  BuildMenus(2);
  EXPECT_EQ(navigator->GetScreenCount(), 3) << "screens are numbered without gaps";
  EXPECT_EQ(ActiveScreens(), std::vector<int>{2});
  EXPECT_EQ(MenuNavigator::currentMenuId, 2);
  EXPECT_TRUE(MenuNavigator::previousMenuIds.empty());
  EXPECT_FALSE(info->IsOpen());
  EXPECT_FALSE(question->IsOpen());
  // Both popups are reachable through INSTANCE even while hidden.
  EXPECT_EQ(InfoPopupMenu::INSTANCE, info);
  EXPECT_EQ(YesNoPopupMenu::INSTANCE, question);
}

TEST_F(NavigationTest, BackWithNothingToGoBackToQuitsTheGame) {
  BuildMenus();
  EXPECT_FALSE(Application::IsQuitRequested());
  // Nothing was shown after the default screen, so the stack is empty and the first press already
  // quits.
  Back(KeyCode::BACKSPACE);
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(NavigationTest, AToBToAKeepsBothOnTheStackAndBackRetracesThem) {
  BuildMenus();
  Show(1);
  Show(1);
  EXPECT_TRUE(MenuNavigator::previousMenuIds == std::vector<int>{0}) << "showing the current screen pushes nothing";
  Show(2);
  Show(1);
  // The moves 0 to 1, 1 to 2 and 2 to 1 push the screen being left each time. Three presses then
  // walk back through 2, 1 and 0, and a fourth finds nothing left.
  EXPECT_EQ(MenuNavigator::previousMenuIds, (std::vector<int>{0, 1, 2}));
  Back();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{2});
  Back();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{1});
  Back();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{0});
  EXPECT_FALSE(Application::IsQuitRequested());
  Back();
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(NavigationTest, BackClosesOnlyTheVisibleNewestPopupAndRunsItsCloseActionOnce) {
  BuildMenus();
  Show(1);
  int closed = 0;
  info->OpenInfoPopup("You don't have enough money.", [&] { ++closed; });
  EXPECT_TRUE(info->IsOpen());
  EXPECT_EQ(info->infoText->GetText(), "You don't have enough money.");
  // The press is used up by the visible popup, so the stack, which holds 0, is not touched.
  Back();
  EXPECT_FALSE(info->IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ActiveScreens(), std::vector<int>{1}) << "the screen stays";
  info->Close();
  EXPECT_EQ(closed, 1) << "a second close runs no close action";
}

TEST_F(NavigationTest, APopupClosedByItsOwnButtonIsConsumedAndTheSamePressGoesBack) {
  BuildMenus();
  Show(2);
  info->OpenInfoPopup("Saved.", nullptr);
  // The entry stays registered although the popup is hidden; the press skips it and goes back to
  // screen 0.
  info->Close();
  Back();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{0});
  EXPECT_TRUE(navigator->GetOpenPopupMenus().empty());
}

TEST_F(NavigationTest, APopupOpenedTwiceIsRegisteredTwiceAndTheSecondCloseActionReplacesTheFirst) {
  BuildMenus();
  Show(1);
  std::vector<std::string> closes;
  info->OpenInfoPopup("first", [&] { closes.push_back("first"); });
  info->OpenInfoPopup("second", [&] { closes.push_back("second"); });
  EXPECT_EQ(navigator->GetOpenPopupMenus().size(), 2u);
  // The first press closes the visible popup and uses up one of the two entries. The other now
  // refers to a hidden popup, so the second press discards it and changes the screen.
  Back();
  EXPECT_EQ(closes, std::vector<std::string>{"second"});
  EXPECT_EQ(ActiveScreens(), std::vector<int>{1});
  Back();
  EXPECT_EQ(ActiveScreens(), std::vector<int>{0}) << "the stale second entry is consumed in the same press";
}

TEST_F(NavigationTest, AnInformationOverAQuestionIsClosedFirstAndAScreenChangeClosesEveryPopup) {
  BuildMenus();
  Show(1);
  std::vector<std::string> events;
  question->OpenYesNoPopup("Unlock?", [&] { events.push_back("yes"); }, [&] { events.push_back("question closed"); });
  info->OpenInfoPopup("Note", [&] { events.push_back("info closed"); });
  // The information was opened last, so it alone closes and the question below stays open.
  Back();
  EXPECT_EQ(events, std::vector<std::string>{"info closed"});
  EXPECT_TRUE(question->IsOpen());
  info->OpenInfoPopup("Again", [&] { events.push_back("info closed"); });
  // The list now holds the question and the reopened information, and both close actions run in
  // reverse order of opening. The yes action does not run, since closing is not an answer.
  Show(2);
  EXPECT_EQ(events, (std::vector<std::string>{"info closed", "info closed", "question closed"})) << "newest first";
  EXPECT_FALSE(info->IsOpen());
  EXPECT_FALSE(question->IsOpen());
}

TEST_F(NavigationTest, YesRunsTheYesActionThenTheCloseActionThenHides) {
  BuildMenus();
  std::vector<std::string> events;
  // Each action notes whether the popup is still visible, so one list proves both the order and
  // that hiding comes last.
  question->OpenYesNoPopup("Buy?", [&] { events.push_back(question->IsOpen() ? "yes while shown" : "yes hidden"); },
                           [&] { events.push_back(question->IsOpen() ? "close while shown" : "close hidden"); });
  EXPECT_EQ(question->text->GetText(), "Buy?");
  question->OnYes();
  EXPECT_EQ(events, (std::vector<std::string>{"yes while shown", "close while shown"}));
  EXPECT_FALSE(question->IsOpen());

  // Both actions may be null.
  question->OpenYesNoPopup("Nothing to do?", nullptr, nullptr);
  question->OnYes();
  EXPECT_FALSE(question->IsOpen()) << "yes without an action just closes";
}

TEST_F(NavigationTest, APopupShownByOtherMeansIsClosedByCheckClose) {
  BuildMenus();
  info->GetSceneObject().SetActive(true);
  EXPECT_TRUE(info->IsOpen());
  // Visible and opened are separate states: IsOpen follows the object, while IsOpened stays false
  // until Open is used.
  EXPECT_FALSE(info->IsOpened());
  info->CheckClose();
  EXPECT_FALSE(info->IsOpen());
  info->OpenInfoPopup("Opened properly", nullptr);
  info->CheckClose();
  EXPECT_TRUE(info->IsOpen()) << "a popup opened through Open stays";
}

TEST_F(NavigationTest, ACompanionIsShownAndHiddenWithItsScreenAndADestroyedOneOnlyLogs) {
  BuildMenus();
  SceneObject& car = SceneObject::Create("Garage Car");
  SceneObject& screen = *screens[1];
  // Screen 1 is still inactive, so the listener does not wake before its field is set.
  screen.AddComponent<HideMenuListener>().sceneObjectToHideAsWell = &car;
  // Hidden beforehand, so that its appearance can only come from the screen being shown.
  car.SetActive(false);
  Show(1);
  EXPECT_TRUE(car.IsActiveSelf());
  Show(0);
  EXPECT_FALSE(car.IsActiveSelf());
  Show(1);
  SceneObject::Destroy(car);
  // The frame completes the destruction, and emptying the log afterwards leaves just what leaving
  // screen 1 writes. The listener still holds its pointer to the destroyed object at that point.
  RunFrames(1);
  engine::Engine::TakeLogLines();
  Show(2);
  const std::vector<std::string> lines = engine::Engine::TakeLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("For some reason the scene object to hide as well (possibly Garage Car) is destroyed."), std::string::npos);
}

}  // namespace
