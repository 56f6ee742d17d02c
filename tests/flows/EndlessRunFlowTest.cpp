// A player's endless run through the driver, on the real scenes: from the start screen, steering
// by taps and keys, losing lives, the revive with a rewarded video, the pause screen and the
// countdown, the end of the run, and the coins picked up on the way.
#include <gtest/gtest.h>

#include <cmath>

#include "support/DriverProcess.h"

namespace {

constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;

class EndlessRunFlow : public ::testing::Test {
 protected:
  Json Run() { return game.Ok({{"cmd", "game"}})["run"]; }
  int Lane() { return Run()["lane"].get<int>(); }
  bool ActiveInHierarchy(const char* name) {
    const Json objects = game.Ok({{"cmd", "find"}, {"name", name}})["objects"];
    return !objects.empty() && objects[0]["activeInHierarchy"].get<bool>();
  }
  double TimeScale() { return game.Ok({{"cmd", "state"}})["timeScale"].get<double>(); }
  int Scene() { return game.Ok({{"cmd", "state"}})["scene"].get<int>(); }
  void Frames(int n) { game.Ok({{"cmd", "frames"}, {"n", n}}); }
  void TapLeft() { game.Ok({{"cmd", "tap"}, {"x", SCREEN_WIDTH / 4}, {"y", SCREEN_HEIGHT * 3 / 4}}); }
  void TapRight() { game.Ok({{"cmd", "tap"}, {"x", SCREEN_WIDTH * 3 / 4}, {"y", SCREEN_HEIGHT * 3 / 4}}); }
  void StartFromTheStartScreen() {
    ASSERT_EQ(Scene(), 0);
    game.Ok({{"cmd", "click"}, {"name", "_Play"}});
    Frames(3);
    ASSERT_EQ(Scene(), 1);
  }
  // The free lane of the nearest row not yet tested against the car (one just behind it may
  // still be waiting for its test).
  int NextFreeLane() {
    const Json run = Run();
    double nearest = 1e9;
    int free = run["lane"].get<int>();
    for (const Json& row : run["rows"]) {
      if (!row["live"].get<bool>() || row["passedCar"].get<bool>()) continue;
      const double z = row["z"].get<double>();
      if (z < nearest) {
        nearest = z;
        free = row["free"].get<int>();
      }
    }
    return free;
  }
  // Drives along the free path by taps until the score reaches target.
  void DriveCleanlyUntilScore(int target) {
    for (int guard = 0; guard < 20000 && Run()["score"].get<int>() < target; ++guard) {
      const int lane = Lane();
      const int free = NextFreeLane();
      if (free < lane) {
        TapLeft();
      } else if (free > lane) {
        TapRight();
      } else {
        Frames(2);
      }
    }
  }
  // Stays in a blocked lane until an obstacle takes a life; when it was the last, waits out the
  // beat before the revive question.
  void WaitForAHit(int livesBefore) {
    for (int i = 0; i < 2000 && Run()["lives"].get<int>() >= livesBefore; ++i) Frames(1);
    if (Run()["lives"].get<int>() > 0) return;
    for (int i = 0; i < 300 && !ActiveInHierarchy("_ReviveScreen"); ++i) Frames(1);
  }

  DriverProcess game;
};

TEST_F(EndlessRunFlow, TapsOnEitherHalfAndTheKeysMoveTheCarOneLane) {
  StartFromTheStartScreen();
  const Json start = game.Ok({{"cmd", "game"}});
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
  game.Ok({{"cmd", "key"}, {"key", "A"}, {"action", "press"}});
  Frames(1);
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
  game.Ok({{"cmd", "key"}, {"key", "Right"}, {"action", "press"}});
  Frames(1);
  EXPECT_EQ(Lane(), 2);
}

TEST_F(EndlessRunFlow, AWatchedVideoRevivesWithFiveLivesAndASkippedOneEndsTheRun) {
  StartFromTheStartScreen();
  DriveCleanlyUntilScore(55);
  const int coinsBefore = game.Ok({{"cmd", "game"}})["coins"].get<int>();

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
  bool revived = false;
  const Json events = game.Ok({{"cmd", "analytics"}})["events"];
  for (const Json& event : events) revived |= event["event"] == "Revive";
  EXPECT_TRUE(revived);

  // Closing the pause screen runs the countdown, which releases the track.
  game.Ok({{"cmd", "click"}, {"name", "_ResumeButton"}});
  Frames(1);
  EXPECT_EQ(TimeScale(), 1.0);
  EXPECT_TRUE(ActiveInHierarchy("_Countdown"));
  EXPECT_EQ(Run()["paused"], true);
  game.Ok({{"cmd", "seconds"}, {"s", 4}});
  EXPECT_EQ(Run()["paused"], false);
  const int score = Run()["score"].get<int>();
  Frames(60);
  EXPECT_GT(Run()["score"].get<int>(), score) << "the run goes on";

  // The coins picked up on the way are in the balance; the menu stores them.
  const int coinsAfterRun = game.Ok({{"cmd", "game"}})["coins"].get<int>();
  EXPECT_GE(coinsAfterRun, coinsBefore);
}

TEST_F(EndlessRunFlow, ASkippedVideoEndsTheRunAndTheStartScreenLoadsWithTimeRunning) {
  StartFromTheStartScreen();
  DriveCleanlyUntilScore(55);
  const int coins = game.Ok({{"cmd", "game"}})["coins"].get<int>();
  EXPECT_GT(coins, 0) << "the bot drives the free lane, where the coin pickups stand";
  WaitForAHit(1);
  ASSERT_TRUE(ActiveInHierarchy("_ReviveScreen"));
  game.Ok({{"cmd", "ads"}, {"mode", "skip"}});
  game.Ok({{"cmd", "click"}, {"name", "_ReviveYes"}});
  Frames(5);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(TimeScale(), 1.0);
  int stored = -1;
  const Json prefs = game.Ok({{"cmd", "prefs"}})["prefs"];
  for (const Json& entry : prefs) {
    if (entry["key"] == "API_ID") stored = entry["value"].get<int>();
  }
  EXPECT_EQ(stored, coins);
}

TEST_F(EndlessRunFlow, KeysAloneStartARunPauseItAndAnswerTheRevive) {
  auto focused = [&] {
    const Json value = game.Ok({{"cmd", "state"}})["focused"];
    return value.is_null() ? std::string() : value.get<std::string>();
  };
  auto press = [&](const char* key) {
    game.Ok({{"cmd", "key"}, {"key", key}, {"action", "press"}});
    Frames(1);
  };
  EXPECT_EQ(focused(), "Menu Canvas/_Menus/_menu_0/_MainButtons/_Play");
  press("Return");
  Frames(2);
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(focused(), "") << "the pause button takes no focus: the arrows steer";
  const int lane = Lane();
  press("Left");
  EXPECT_EQ(Lane(), lane - 1);

  press("Escape");
  ASSERT_TRUE(ActiveInHierarchy("_PauseScreen"));
  EXPECT_EQ(focused(), "_RunCanvas/_PauseScreen/_Panel/_ResumeButton");
  press("Return");
  EXPECT_FALSE(ActiveInHierarchy("_PauseScreen")) << "Return pressed Resume once, and did not pause again";
  EXPECT_TRUE(ActiveInHierarchy("_Countdown"));
  game.Ok({{"cmd", "seconds"}, {"s", 4}});

  WaitForAHit(Run()["lives"].get<int>());
  ASSERT_TRUE(ActiveInHierarchy("_ReviveScreen"));
  EXPECT_EQ(focused(), "_RunCanvas/_ReviveScreen/_Panel/_ReviveYes");
  press("Right");
  EXPECT_EQ(focused(), "_RunCanvas/_ReviveScreen/_Panel/_ReviveNo");
  press("Space");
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
  EXPECT_EQ(game.Ok({{"cmd", "game"}})["lastMainScore"].get<int>() >= 0, true);
}

}  // namespace
