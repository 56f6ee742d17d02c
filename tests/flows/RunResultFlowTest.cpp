// The result of an endless run as a player meets it, through the driver on the real scenes: the
// run's score, best and coins over the screen it was started from, "Play again" by keys, "Menu"
// by a tap, and the menus' own hiscore texts under it.
#include <gtest/gtest.h>

#include <string>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {

class RunResultFlow : public FlowTest {
 protected:
  // Drives the free lane until the score reaches target, then stays put until the last life
  // goes and declines the revive.
  int PlayTo(int target) {
    for (int guard = 0; guard < 20000 && Run()["score"].get<int>() < target; ++guard) {
      const Json run = Run();
      SteerTowards(NextFreeLane(run), run["lane"].get<int>(), 2);
    }
    for (int i = 0; i < 3000 && !Run()["reviveScreen"].get<bool>(); ++i) Frames(5);
    const int score = Run()["score"].get<int>();
    game.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
    Frames(3);
    return score;
  }
  void TapOn(const std::string& path) {
    const Json rect = Find(path)["screenRect"];
    game.Ok({{"cmd", "tap"}, {"x", rect[0].get<double>() + rect[2].get<double>() / 2}, {"y", rect[1].get<double>() + rect[3].get<double>() / 2}});
    Frames(2);
  }
  static constexpr const char* BUTTONS = "Popup Canvas/_Run Result/_Result Window/_Result Buttons/";
};

TEST_F(RunResultFlow, AnEndlessRunEndsOnItsResultAndPlayAgainOrMenuFollow) {
  game.Ok({{"cmd", "click"}, {"name", "_Play"}});
  Frames(3);
  ASSERT_EQ(Scene(), 1);
  const int coinsBefore = Game()["coins"].get<int>();
  const int first = PlayTo(45);
  ASSERT_EQ(Scene(), 0);
  const int coinsGained = Game()["coins"].get<int>() - coinsBefore;
  ASSERT_GT(coinsGained, 0) << "the free lane holds the coin pickup of the first checkpoint";

  const Json result = Game()["result"];
  ASSERT_FALSE(result.is_null()) << "the run ends on its result, not straight on the main menu";
  EXPECT_EQ(result["score"], first);
  EXPECT_EQ(result["best"], first);
  EXPECT_EQ(result["newBest"], true);
  EXPECT_EQ(result["coins"], coinsGained);
  EXPECT_TRUE(result["world"].is_null());
  EXPECT_TRUE(result["stars"].is_null());
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN) << "over the screen the run was started from";
  EXPECT_EQ(Find("Popup Canvas/_Run Result/_Result Window/_Result Lines/_Result Score")["text"], "Score: " + std::to_string(first));
  EXPECT_EQ(Find("Popup Canvas/_Run Result/_Result Window/_Result Lines/_Result New Best")["text"], "New best!");
  EXPECT_EQ(Find("Popup Canvas/_Run Result/_Result Window/_Result Lines/_Result Coins/_Result Coins Text")["text"], "+" + std::to_string(coinsGained));
  // The main menu's hiscore text under it keeps its rules: the run's record, stored.
  EXPECT_EQ(Find(MenuScreenPath(MAIN_MENU_SCREEN) + "/_MainHiscore")["text"], "NEW HISCORE: " + std::to_string(first));
  EXPECT_EQ(Stored("Hiscore"), first);

  // Keys: the frame is on "Play again"; Return starts the same run again.
  EXPECT_EQ(Focused(), std::string(BUTTONS) + "_Play Again");
  Press("Return", 3);
  ASSERT_EQ(Scene(), 1);
  EXPECT_TRUE(Game()["world"].is_null());
  EXPECT_EQ(Game()["endless"], true);
  const int second = PlayTo(0);
  const Json again = Game()["result"];
  ASSERT_FALSE(again.is_null());
  EXPECT_EQ(again["score"], second);
  EXPECT_EQ(again["best"], std::max(first, second));
  EXPECT_EQ(again["newBest"], second > first);

  // A tap on "Menu" leaves the result on the main menu.
  Press("Right");
  EXPECT_EQ(Focused(), std::string(BUTTONS) + "_Result Menu");
  TapOn(std::string(BUTTONS) + "_Result Menu");
  EXPECT_TRUE(Game()["result"].is_null());
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
  EXPECT_EQ(Focused(), MenuScreenPath(MAIN_MENU_SCREEN) + "/_MainButtons/_Play");
}

TEST_F(RunResultFlow, AWorldsRunShowsItsStarsAsTheWorldScreenCountsThem) {
  const Json progress = {{"id", 0}, {"unlockedWorld", true}, {"rewardsUnlocked", 1}, {"hiscore", 0}};
  game.Ok({{"cmd", "setpref"}, {"key", "WorldProgress_0"}, {"string", progress.dump()}});
  Relaunch();
  game.Ok({{"cmd", "click"}, {"name", "_Worlds"}});
  Frames(2);
  game.Ok({{"cmd", "click"}, {"text", "The Ropes"}});
  Frames(2);
  game.Ok({{"cmd", "click"}, {"name", "_Endless Button"}});
  Frames(3);
  ASSERT_EQ(Scene(), 1);
  const int score = PlayTo(45);
  const Json result = Game()["result"];
  ASSERT_FALSE(result.is_null());
  EXPECT_EQ(result["world"], 0);
  EXPECT_EQ(Find("Popup Canvas/_Run Result/_Result Window/_Result Lines/_Result World")["text"], "The Ropes");
  int filled = 0;
  for (int star = 1; star <= 3; ++star) {
    filled += Find("Popup Canvas/_Run Result/_Result Window/_Result Lines/_Result Stars/Star " + std::to_string(star))["sprite"] == "star";
  }
  EXPECT_EQ(result["stars"], filled);
  Press("Escape");
  EXPECT_TRUE(Game()["result"].is_null()) << "Back closes the result";
  EXPECT_EQ(Game()["menu"], SELECTED_WORLD_SCREEN);
  int onWorldScreen = 0;
  for (int star = 1; star <= 3; ++star) {
    onWorldScreen += Find(MenuScreenPath(SELECTED_WORLD_SCREEN) + "/_WorldPanels/_Endless Panel/_Endless Score Panel/_Last Score Panel/_Last Score Stars/Star " +
                          std::to_string(star))["sprite"] == "star";
  }
  EXPECT_EQ(filled, onWorldScreen) << "score " << score;
}

}  // namespace
