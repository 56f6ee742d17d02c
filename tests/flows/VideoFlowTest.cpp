// Rewarded videos as a player meets them, through the driver on the real scenes: keys pressed
// while a video plays, and what a skipped video says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/FlowFixture.h"

namespace {

// Drives the game through rewarded videos and checks which control has the keyboard frame, which
// texts appear and what state the run is in. Each test first sets how the simulated ads behave,
// then asks for a video from the revive question or the prize screen, so the request meets the
// chosen mode. Waiting is done by stepping the game in bounded loops, and the assertions after
// them catch a state that was never reached.
constexpr const char* SKIP = "_RewardedVideo/_VideoSkip";

class VideoFlow : public FlowTest {
 protected:
  bool VideoShows() { return !game.Ok({{"cmd", "find"}, {"name", "_RewardedVideo"}})["objects"].empty(); }
};

TEST_F(VideoFlow, ReturnAndSpaceDuringTheReviveVideoPressNothingUntilTheFrameIsMoved) {
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  // Nothing steers here, so the car runs until the revive question opens. The cap of 3000 rounds
  // of 5 frames, 15000 in all, makes a run that never gets there fail at the focus check instead
  // of hanging.
  for (int i = 0; i < 3000 && !Run()["reviveScreen"].get<bool>(); ++i) Frames(5);
  ASSERT_EQ(Focused(), "_RunCanvas/_ReviveScreen/_Panel/_ReviveYes");
  game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
  Press("Return");
  ASSERT_TRUE(VideoShows());
  EXPECT_EQ(Focused(), "") << "no control of the video is framed";
  for (const char* key : {"Return", "Space", "Return"}) Press(key);
  EXPECT_TRUE(VideoShows()) << "the keys skipped nothing";
  // An arrow frames "Skip"; it is the player's choice from there.
  Press("Right");
  EXPECT_EQ(Focused(), SKIP);
  Press("Left");
  EXPECT_EQ(Focused(), SKIP) << "the only control keeps the frame";
  // Gives the video at most 40 steps of 0.5, 20 seconds, and stops as soon as it is gone.
  for (int i = 0; i < 40 && VideoShows(); ++i) Seconds(0.5);
  EXPECT_FALSE(VideoShows());
  EXPECT_EQ(Run()["lives"], 5) << "the video was watched to its end";
}

TEST_F(VideoFlow, ASkippedVideoSaysTheRewardNeedsTheWholeVideo) {
  OpenThePrizeScreen();
  game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
  game.Ok({{"cmd", "click"}, {"text", "Reroll Reward"}});
  Frames(2);
  ASSERT_TRUE(VideoShows());
  Seconds(1);
  game.Ok({{"cmd", "click"}, {"path", SKIP}});
  Frames(3);
  const std::vector<std::string> told = PopupTexts();
  EXPECT_NE(std::find(told.begin(), told.end(), "The reward needs the whole video: watch it to the end to get it."), told.end());
  // Skipping must not be reported as a failed load, so this text has to be absent.
  EXPECT_EQ(std::find(told.begin(), told.end(), "The advertisement could not be loaded. Check your internet connection."), told.end());
}

TEST_F(VideoFlow, AReviveAskedWhileAnotherVideoIsStillOnItsWaySaysWhyAndTheQuestionWaits) {
  // A video asked for on the prize screen that does not come: its wait goes on into the run.
  OpenThePrizeScreen();
  game.Ok({{"cmd", "ads"}, {"mode", "never"}, {"delay", 0}});
  game.Ok({{"cmd", "click"}, {"text", "Reroll Reward"}});
  const double askedAt = game.Ok({{"cmd", "state"}})["realtime"].get<double>();
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  // Straight into the nearest row's obstacles.
  for (int i = 0; i < 600 && !Run()["reviveScreen"].get<bool>(); ++i) {
    const Json run = Run();
    const Json* row = NearestRow(run);
    const int lane = run["lane"].get<int>();
    // Leaves the lane only when it is the row's free one: in free lane 2 the target is 1, in free
    // lane 0 it is 1 as well. Otherwise, or with no row ahead, the car stays put.
    const int target = row && (*row)["free"] == lane ? (lane > 0 ? lane - 1 : lane + 1) : lane;
    SteerTowards(target, lane, 2);
  }
  ASSERT_TRUE(Run()["reviveScreen"].get<bool>());
  ASSERT_LT(game.Ok({{"cmd", "state"}})["realtime"].get<double>() - askedAt, 5.0) << "the earlier video is still awaited";
  game.Ok({{"cmd", "click"}, {"name", "_ReviveYes"}});
  Frames(2);
  const Json texts = game.Ok({{"cmd", "find"}, {"path", "_RunCanvas/_Info Popup/_Panel/_Info Text"}})["objects"];
  // Stops the test on an empty result, since the next lines read the first element.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]["activeInHierarchy"], true);
  EXPECT_EQ(texts[0]["text"], "Another video is still in progress. Try again once it has ended.");
  EXPECT_EQ(Focused(), "_RunCanvas/_Info Popup/_Panel/_InfoClose");
  Press("Return");
  EXPECT_EQ(Run()["reviveScreen"], true) << "the question waits for another answer";
  EXPECT_EQ(Run()["pauseScreen"], false);
  game.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
  Frames(3);
  EXPECT_EQ(Scene(), 0);
}

}  // namespace
