// The pause screen through the driver on the real scenes: leaving a run (the question and its
// way back, an endless run that ends as one whose lives are gone, a race that counts as the share
// it reached, before and after half the race), and a pause in the beat before the revive question.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/FlowFixture.h"

namespace {

constexpr const char* PANEL = "_RunCanvas/_PauseScreen/_Panel/";
constexpr const char* QUESTION = "_RunCanvas/_PauseScreen/_LeaveQuestion/_Panel/";

class PauseScreenFlow : public FlowTest {
 protected:
  PauseScreenFlow() : FlowTest(9) {}
  double TimeScale() { return game.Ok({{"cmd", "state"}})["timeScale"].get<double>(); }
  // Steers along the free path until the score reaches target; fails if the run ends first.
  void DriveTo(int target) {
    for (int guard = 0; guard < 20000 && Scene() == 1 && Run()["score"].get<int>() < target; ++guard) {
      const Json run = Run();
      SteerTowards(NextFreeLane(run), run["lane"].get<int>(), 1);
    }
    ASSERT_EQ(Scene(), 1);
  }
  void TapOn(const std::string& path) {
    const Json rect = Find(path)["screenRect"];
    game.Ok({{"cmd", "tap"}, {"x", rect[0].get<double>() + rect[2].get<double>() / 2}, {"y", rect[1].get<double>() + rect[3].get<double>() / 2}});
    Frames(3);
  }
  std::string QuestionText(const char* part) { return Find(std::string(QUESTION) + part)["text"].get<std::string>(); }
};

TEST_F(PauseScreenFlow, AnEndlessRunLeftEndsThereAsOneWhoseLivesAreGone) {
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  DriveTo(12);
  const int score = Run()["score"].get<int>();

  // By keys: the pause screen, then its "Leave" next to "Resume".
  Press("Escape");
  ASSERT_EQ(Run()["pauseScreen"], true);
  EXPECT_EQ(Focused(), std::string(PANEL) + "_ResumeButton");
  Press("Right");
  EXPECT_EQ(Focused(), std::string(PANEL) + "_LeaveButton");
  Press("Return");
  ASSERT_EQ(Run()["leaveQuestion"], true);
  EXPECT_EQ(QuestionText("_Title"), "Leave the run?");
  EXPECT_EQ(QuestionText("_Message"), "It ends here with a score of " + std::to_string(score) + ".");
  EXPECT_EQ(Focused(), std::string(QUESTION) + "_LeaveNo") << "the frame starts on the answer that keeps the run";
  // The back key answers "No": the pause screen stays, time still stopped.
  Press("Escape");
  EXPECT_EQ(Run()["leaveQuestion"], false);
  EXPECT_EQ(Run()["pauseScreen"], true);
  EXPECT_EQ(TimeScale(), 0.0);
  EXPECT_EQ(Run()["score"], score);

  // By the pointer: "Leave", then a tap on "Yes".
  game.Ok({{"cmd", "click"}, {"name", "_LeaveButton"}});
  Frames(1);
  ASSERT_EQ(Run()["leaveQuestion"], true);
  TapOn(std::string(QUESTION) + "_LeaveYes");
  ASSERT_EQ(Scene(), 0);
  EXPECT_EQ(TimeScale(), 1.0);
  const Json result = Game()["result"];
  ASSERT_FALSE(result.is_null()) << "a left run ends on its result like any other";
  EXPECT_EQ(result["score"], score);
  EXPECT_EQ(result["left"], true);
  EXPECT_EQ(result["newBest"], true) << "its score counts";
  EXPECT_EQ(Stored("Hiscore"), score);
  EXPECT_EQ(EventCount("Revive"), 0);
}

// A race left before or after half its finish score.
class LeaveRaceFlow : public PauseScreenFlow, public ::testing::WithParamInterface<double> {};

TEST_P(LeaveRaceFlow, ARaceLeftCountsAsTheShareItReachedForTheRewards) {
  const double share = GetParam();
  game.Ok({{"cmd", "setpref"}, {"key", "RewardChance"}, {"float", 0.5}});
  Relaunch();
  const Json prepared = game.Ok({{"cmd", "start"}, {"endless", false}, {"world", 0}})["game"]["race"];
  const int finish = prepared["finishScore"].get<int>();
  for (int i = 0; i < 600 && Run()["paused"].get<bool>(); ++i) Frames(5);
  DriveTo(static_cast<int>(share * finish) + 1);
  const int score = Run()["score"].get<int>();
  const float reached = (1.0f / static_cast<float>(finish)) * static_cast<float>(score);

  Press("Space");
  ASSERT_EQ(Run()["pauseScreen"], true);
  game.Ok({{"cmd", "click"}, {"text", "Leave"}});
  Frames(1);
  EXPECT_EQ(QuestionText("_Title"), "Leave the race?");
  EXPECT_EQ(QuestionText("_Message"), "It counts as the " + std::to_string(static_cast<int>(reached * 100.0f)) + "% of the race you reached.");
  game.Ok({{"cmd", "click"}, {"text", "Yes"}});
  Frames(3);
  ASSERT_EQ(Scene(), 0);
  const Json race = Game()["race"];
  EXPECT_FLOAT_EQ(race["percentageCompleted"].get<float>(), reached);
  EXPECT_EQ(race["finishingPosition"], 0) << "a race left is not finished";
  EXPECT_EQ(race["rewards"], prepared["rewards"]);
  EXPECT_EQ(race["canRetry"], true);

  // The summary of an unfinished race: nothing won, its retry offered; only after half the race
  // are new rewards drawn when it closes.
  std::vector<std::string> buttons;
  const Json popups = Game()["popups"];
  for (const Json& popup : popups) {
    if (popup["name"] == "_Reward Summary") buttons = popup["texts"].get<std::vector<std::string>>();
  }
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Continue"), buttons.end());
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Retry"), buttons.end());
  const Json chanceBefore = Stored("RewardChance");
  game.Ok({{"cmd", "click"}, {"text", "Continue"}});
  Frames(2);
  EXPECT_EQ(Stored("RewardChance") != chanceBefore, share >= 0.5) << "share " << share;
}

INSTANTIATE_TEST_SUITE_P(Shares, LeaveRaceFlow, ::testing::Values(0.3, 0.6));

TEST_F(PauseScreenFlow, PausingInTheBeatBeforeTheReviveQuestionStartsNoCountdownUnderIt) {
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  for (int i = 0; i < 3000 && Run()["lives"].get<int>() > 0; ++i) Frames(1);
  ASSERT_EQ(Run()["reviveScreen"], false) << "in the beat after the last hit";
  Press("Escape", 1);
  ASSERT_EQ(Run()["pauseScreen"], true);
  Press("Escape", 1);
  EXPECT_EQ(Run()["pauseScreen"], false);
  for (int i = 0; i < 120 && !Run()["reviveScreen"].get<bool>(); ++i) {
    EXPECT_FALSE(Find("_RunCanvas/_Band/_Countdown")["activeInHierarchy"].get<bool>()) << "frame " << i;
    Frames(1);
  }
  ASSERT_EQ(Run()["reviveScreen"], true);
  Seconds(4);
  EXPECT_FALSE(Find("_RunCanvas/_Band/_Countdown")["activeInHierarchy"].get<bool>()) << "no 3, 2, 1 under the question";
  EXPECT_EQ(Run()["paused"], true);
}

}  // namespace
