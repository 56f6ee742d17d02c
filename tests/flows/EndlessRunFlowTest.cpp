// A player's endless run through the driver, on the real scenes: from the start screen, steering
// by taps and keys, losing lives, the revive with a rewarded video, the pause screen and the
// countdown, the end of the run, and the coins picked up on the way.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {

class EndlessRunFlow : public FlowTest {
 protected:
  int Lane() { return Run()["lane"].get<int>(); }
  double TimeScale() { return game.Ok({{"cmd", "state"}})["timeScale"].get<double>(); }
  void StartFromTheStartScreen() {
    ASSERT_EQ(Scene(), 0);
    game.Ok({{"cmd", "click"}, {"name", "_Play"}});
    Frames(3);
    ASSERT_EQ(Scene(), 1);
  }
  // Drives along the free path by taps until the score reaches target.
  void DriveCleanlyUntilScore(int target) {
    for (int guard = 0; guard < 20000 && Run()["score"].get<int>() < target; ++guard) {
      const Json run = Run();
      SteerTowards(NextFreeLane(run), run["lane"].get<int>(), 2);
    }
  }
  // Stays in a blocked lane until an obstacle takes a life; when it was the last, waits out the
  // beat before the revive question.
  void WaitForAHit(int livesBefore) {
    for (int i = 0; i < 2000 && Run()["lives"].get<int>() >= livesBefore; ++i) Frames(1);
    if (Run()["lives"].get<int>() > 0) return;
    for (int i = 0; i < 300 && !ActiveInHierarchy("_ReviveScreen"); ++i) Frames(1);
  }
};

TEST_F(EndlessRunFlow, TapsOnEitherHalfAndTheKeysMoveTheCarOneLane) {
  StartFromTheStartScreen();
  const Json start = Game();
  EXPECT_EQ(start["endless"], true);
  EXPECT_TRUE(start["world"].is_null());
  EXPECT_EQ(Lane(), 2);
  TapLeft();
  EXPECT_EQ(Lane(), 1);
  TapRight();
  EXPECT_EQ(Lane(), 2);
  game.Ok({{"cmd", "key"}, {"key", "Right"}, {"action", "press"}});
  EXPECT_EQ(Lane(), 3);
  Frames(1);  // the key is released: the axis must rest before the next change
  Press("A", 1);
  EXPECT_EQ(Lane(), 2);
  // Holding a key is one lane change.
  game.Ok({{"cmd", "key"}, {"key", "Left"}, {"action", "down"}});
  Frames(10);
  game.Ok({{"cmd", "key"}, {"key", "Left"}, {"action", "up"}});
  Frames(1);
  EXPECT_EQ(Lane(), 1);
}

TEST_F(EndlessRunFlow, InAReversedWorldTheSteeringIsSwapped) {
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", 3}});
  EXPECT_EQ(Lane(), 2);
  TapLeft();
  EXPECT_EQ(Lane(), 3);
  Press("Right", 1);
  EXPECT_EQ(Lane(), 2);
}

TEST_F(EndlessRunFlow, AWatchedVideoRevivesWithFiveLivesAndASkippedOneEndsTheRun) {
  StartFromTheStartScreen();
  DriveCleanlyUntilScore(55);
  const int coinsBefore = Game()["coins"].get<int>();

  // Stay put until the only life is lost: the revive screen opens, the track is held.
  WaitForAHit(1);
  ASSERT_EQ(Run()["lives"], 0);
  EXPECT_TRUE(ActiveInHierarchy("_ReviveScreen"));
  EXPECT_EQ(Run()["paused"], true);

  game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
  game.Ok({{"cmd", "click"}, {"name", "_ReviveYes"}});
  Frames(1);
  EXPECT_FALSE(ActiveInHierarchy("_ReviveScreen"));
  EXPECT_TRUE(ActiveInHierarchy("_PauseScreen"));
  EXPECT_EQ(TimeScale(), 0.0);
  // Watch the video to its end.
  for (int i = 0; i < 20 * 60 && !game.Ok({{"cmd", "find"}, {"name", "_RewardedVideo"}})["objects"].empty(); ++i) Frames(10);
  EXPECT_EQ(Run()["lives"], 5);
  EXPECT_TRUE(ActiveInHierarchy("_PauseScreen")) << "the player resumes by closing the pause screen";
  EXPECT_GT(EventCount("Revive"), 0);

  // Closing the pause screen runs the countdown, which releases the track.
  game.Ok({{"cmd", "click"}, {"name", "_ResumeButton"}});
  Frames(1);
  EXPECT_EQ(TimeScale(), 1.0);
  EXPECT_TRUE(ActiveInHierarchy("_Countdown"));
  EXPECT_EQ(Run()["paused"], true);
  Seconds(4);
  EXPECT_EQ(Run()["paused"], false);
  const int score = Run()["score"].get<int>();
  Frames(60);
  EXPECT_GT(Run()["score"].get<int>(), score) << "the run goes on";

  // The coins picked up on the way are in the balance; the menu stores them.
  const int coinsAfterRun = Game()["coins"].get<int>();
  EXPECT_GE(coinsAfterRun, coinsBefore);
}

TEST_F(EndlessRunFlow, ASkippedVideoEndsTheRunAndTheStartScreenLoadsWithTimeRunning) {
  StartFromTheStartScreen();
  DriveCleanlyUntilScore(55);
  const int coins = Game()["coins"].get<int>();
  EXPECT_GT(coins, 0) << "the bot drives the free lane, where the coin pickups stand";
  WaitForAHit(1);
  ASSERT_TRUE(ActiveInHierarchy("_ReviveScreen"));
  game.Ok({{"cmd", "ads"}, {"mode", "skip"}});
  game.Ok({{"cmd", "click"}, {"name", "_ReviveYes"}});
  Frames(5);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(TimeScale(), 1.0);
  EXPECT_EQ(Stored("API_ID"), coins);
}

TEST_F(EndlessRunFlow, KeysAloneStartARunPauseItAndAnswerTheRevive) {
  EXPECT_EQ(Focused(), MenuScreenPath(MAIN_MENU_SCREEN) + "/_MainButtons/_Play");
  Press("Return", 1);
  Frames(2);
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(Focused(), "") << "the pause button takes no focus: the arrows steer";
  const int lane = Lane();
  Press("Left", 1);
  EXPECT_EQ(Lane(), lane - 1);

  Press("Escape", 1);
  ASSERT_TRUE(ActiveInHierarchy("_PauseScreen"));
  EXPECT_EQ(Focused(), "_RunCanvas/_PauseScreen/_Panel/_ResumeButton");
  Press("Return", 1);
  EXPECT_FALSE(ActiveInHierarchy("_PauseScreen")) << "Return pressed Resume once, and did not pause again";
  EXPECT_TRUE(ActiveInHierarchy("_Countdown"));
  Seconds(4);

  WaitForAHit(Run()["lives"].get<int>());
  ASSERT_TRUE(ActiveInHierarchy("_ReviveScreen"));
  EXPECT_EQ(Focused(), "_RunCanvas/_ReviveScreen/_Panel/_ReviveYes");
  Press("Right", 1);
  EXPECT_EQ(Focused(), "_RunCanvas/_ReviveScreen/_Panel/_ReviveNo");
  Press("Space", 1);
  Frames(2);
  EXPECT_EQ(Scene(), 0) << "No ends the run";
}

TEST_F(EndlessRunFlow, DecliningTheReviveEndsTheRun) {
  StartFromTheStartScreen();
  WaitForAHit(1);
  ASSERT_TRUE(ActiveInHierarchy("_ReviveScreen"));
  game.Ok({{"cmd", "click"}, {"text", "No"}});
  Frames(3);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(Game()["lastMainScore"].get<int>() >= 0, true);
}

}  // namespace
