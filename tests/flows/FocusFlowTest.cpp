// Where the focus frame stays, by keys alone, on the real menus: after an option rebuilds the
// prize screen, after a video and a message close, after a race's summary is claimed, after a
// leaderboard closes. The control acted on keeps the frame (or its copy, or its nearest
// neighbour when it is gone), never the screen's Back, so that the next Return does not leave.
#include <gtest/gtest.h>

#include <string>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {

const std::string PRIZE_OPTIONS = MenuScreenPath(PRIZE_SCREEN) + "/_Prize Content/_Actions/_Modify Reward Panel/";

class FocusFlow : public FlowTest {
 protected:
  FocusFlow() : FlowTest(13) {}

  std::string FocusedText() {
    const Json text = game.Ok({{"cmd", "state"}})["focusedText"];
    return text.is_null() ? std::string() : text.get<std::string>();
  }
  // The frame is on the control showing text, or named so.
  bool FramedOn(const std::string& control) {
    const std::string path = Focused();
    return FocusedText() == control || (path.size() > control.size() && path.substr(path.size() - control.size() - 1) == "/" + control);
  }
  // Moves the frame with one key until it is on that control.
  void FrameOn(const std::string& control, const char* key) {
    for (int i = 0; i < 6 && !FramedOn(control); ++i) Press(key);
    ASSERT_TRUE(FramedOn(control)) << Focused();
  }
  // The prize screen of The Ropes for a coin race at difficulty 0.5: Reroll, Easier, Coins x 5.
  void OpenTheCoinRacePrizeScreen() {
    game.Ok({{"cmd", "setpref"}, {"key", "RewardChance"}, {"float", 0.5}});
    Relaunch();
    OpenThePrizeScreen();
    ASSERT_EQ(FocusedText(), "Start") << "the screen's first choice";
  }
  // Frames a prize option from Start, by moving the frame up and then on the way given, and presses
  // it (the options stand in a column over Start in a 1280 by 720 window).
  void PressOption(const std::string& option, const char* towards) {
    Press("Up");
    FrameOn(option, towards);
    Press("Return");
  }
  void WaitForTheVideoToEnd() {
    for (int i = 0; i < 40 && ActiveInHierarchy("_RewardedVideo"); ++i) Seconds(0.5);
    ASSERT_FALSE(ActiveInHierarchy("_RewardedVideo"));
    Frames(2);
  }
};

TEST_F(FocusFlow, AnOptionThatRebuildsThePrizeScreenKeepsTheFrameOnItsNewButton) {
  OpenTheCoinRacePrizeScreen();
  Press("Up");
  FrameOn("Easier Reward", "Up");
  Press("Return", 3);
  EXPECT_NEAR(Game()["race"]["difficulty"].get<double>(), 0.4, 1e-6);
  EXPECT_EQ(FocusedText(), "Easier Reward");
  EXPECT_EQ(Focused(), PRIZE_OPTIONS + "Prize Button");
}

TEST_F(FocusFlow, AWatchedVideoGivesTheFrameBackToItsOptionOrItsNeighbourOnceTheOptionIsTaken) {
  OpenTheCoinRacePrizeScreen();
  game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
  PressOption("Reroll Reward", "Up");
  ASSERT_TRUE(ActiveInHierarchy("_RewardedVideo"));
  WaitForTheVideoToEnd();
  EXPECT_EQ(FocusedText(), "Reroll Reward") << "the rebuilt button of the option";

  // "Coins x 5" goes once it is paid for: its neighbour among the options takes the frame.
  Relaunch();
  OpenTheCoinRacePrizeScreen();
  PressOption("Coins x 5", "Up");
  WaitForTheVideoToEnd();
  ASSERT_EQ(Game()["race"]["rewards"][0]["amount"], 3500) << "the video paid";
  EXPECT_EQ(FocusedText(), "Easier Reward") << "the option beside the one taken";
  EXPECT_EQ(Focused(), PRIZE_OPTIONS + "Prize Button");
}

TEST_F(FocusFlow, AMessageClosedByItsOkGivesTheFrameBackToTheControlThatOpenedIt) {
  // A skipped video: the failure message over the prize screen.
  OpenTheCoinRacePrizeScreen();
  game.Ok({{"cmd", "ads"}, {"mode", "skip"}, {"delay", 0}});
  PressOption("Coins x 5", "Up");
  Seconds(0.5);
  ASSERT_EQ(FocusedText(), "OK");
  Press("Return");
  EXPECT_EQ(FocusedText(), "Coins x 5");

  // Too few coins for a locked world on the world list.
  Press("Escape");
  Press("Escape");
  ASSERT_EQ(Game()["menu"], WORLD_LIST_SCREEN);
  FrameOn("_World Button 8", "Right");
  Press("Return");
  ASSERT_EQ(PopupTexts(), (std::vector<std::string>{"You don't have enough money.", "OK"}));
  Press("Return");
  EXPECT_EQ(PopupTexts(), std::vector<std::string>{});
  EXPECT_EQ(Focused(), MenuScreenPath(WORLD_LIST_SCREEN) + "/_WorldButtons/_World Button 8");
}

TEST_F(FocusFlow, ClosingALeaderboardGivesTheFrameBackToItsControl) {
  Click({{"text", "Worlds"}});
  Click({{"text", "The Ropes"}});
  ASSERT_EQ(FocusedText(), "Race");
  FrameOn("Leaderboard", "Right");
  Press("Return");
  ASSERT_TRUE(ActiveInHierarchy("_Leaderboards"));
  Press("Escape");
  ASSERT_FALSE(ActiveInHierarchy("_Leaderboards"));
  EXPECT_EQ(Focused(), MenuScreenPath(SELECTED_WORLD_SCREEN) + "/_WorldPanels/_Endless Panel/_Endless Buttons/_Leaderboard Button");
}

TEST_F(FocusFlow, AClaimedSummaryLeavesTheFrameOnTheRebuiltPrizeScreensStart) {
  OpenTheCoinRacePrizeScreen();
  Press("Return");
  ASSERT_EQ(Scene(), 1);
  for (int guard = 0; guard < 20000 && Scene() == 1; ++guard) {
    const Json run = Run();
    if (run.is_null()) break;
    SteerTowards(NextFreeLane(run), run["lane"].get<int>(), 1);
  }
  Frames(2);
  ASSERT_EQ(Scene(), 0);
  ASSERT_EQ(Game()["race"]["finishingPosition"], 1);
  ASSERT_EQ(FocusedText(), "Claim");
  Press("Return");
  EXPECT_EQ(PopupTexts(), std::vector<std::string>{}) << "coins need no question";
  EXPECT_EQ(FocusedText(), "Start") << "the summary's place on the screen under it";
}

}  // namespace
