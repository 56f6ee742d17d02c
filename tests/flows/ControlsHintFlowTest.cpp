// The hint of the controls for a new player, through the driver on the real scenes: over the
// first run until the first lane change, never again after it, and on How to Play.
#include <gtest/gtest.h>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {

constexpr const char* HINT_TEXT = "Tap left or right, or press the arrow keys, to change lanes";

class ControlsHintFlow : public FlowTest {
 protected:
  bool HintShown() { return Run()["controlsHint"].get<bool>(); }
  Json Hint() { return Find("_RunCanvas/_ControlsHint/_ControlsHintText"); }
};

TEST_F(ControlsHintFlow, TheFirstRunShowsTheControlsUntilTheFirstLaneChangeAndLaterRunsDoNot) {
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(Hint()["text"], HINT_TEXT);
  Frames(60);
  EXPECT_TRUE(HintShown()) << "it waits for the player";
  EXPECT_TRUE(Stored("controls_learned").is_null());
  // A tap on the hint itself steers.
  const Json rect = Find("_RunCanvas/_ControlsHint")["screenRect"];
  const int lane = Run()["lane"].get<int>();
  game.Ok({{"cmd", "tap"}, {"x", rect[0].get<double>() + 10}, {"y", rect[1].get<double>() + rect[3].get<double>() / 2}});
  Frames(1);
  EXPECT_EQ(Run()["lane"], lane - 1);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(Stored("controls_learned"), 1);
  EXPECT_EQ(Run()["lives"], 1) << "the first run keeps its rules";

  Relaunch();
  game.Ok({{"cmd", "start"}, {"endless", false}, {"world", 0}});
  EXPECT_FALSE(HintShown()) << "learned, it stays away";
}

TEST_F(ControlsHintFlow, AKeyAlsoTeachesItInARaceAndHowToPlayShowsTheSameHint) {
  game.Ok({{"cmd", "start"}, {"endless", false}, {"world", 0}});
  ASSERT_TRUE(HintShown()) << "over the countdown of a first race too";
  for (int i = 0; i < 600 && Run()["paused"].get<bool>(); ++i) Frames(5);
  Press("Right", 1);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(Stored("controls_learned"), 1);

  Relaunch();
  game.Ok({{"cmd", "click"}, {"name", "_HowToPlay"}});
  Frames(2);
  const Json hint = Find(MenuScreenPath(HOW_TO_PLAY_SCREEN) + "/_HowToPlayPanel/_HowToPlayCard/_ControlsHint/_ControlsHintText");
  ASSERT_FALSE(hint.is_null());
  EXPECT_EQ(hint["activeInHierarchy"], true);
  EXPECT_EQ(hint["text"], HINT_TEXT);
}

}  // namespace
