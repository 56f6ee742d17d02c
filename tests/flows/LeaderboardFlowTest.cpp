// The scores of endless runs on the local leaderboards, through the driver on the real scenes:
// the main endless game's board and a world's own, what is never reported, a failed report, and
// the leaderboard screen as the player reads it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LocalGameServices.h"
#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {

constexpr const char* MAIN_BOARD = "swerve-endless-hiscores";
constexpr const char* ROPES_BOARD = "the-ropes-hiscores";

// The day the game dates today's scores with.
std::string Today() { return engine::LocalGameServices::Today(); }

class LeaderboardFlow : public FlowTest {
 protected:
  // Stays in the lane until the last life goes, declines the revive and waits for the menus,
  // where the run's result shows.
  int PlayUntilTheFirstHit() {
    for (int i = 0; i < 3000 && Scene() == 1 && !Run()["reviveScreen"].get<bool>(); ++i) Frames(5);
    const int score = Run()["score"].get<int>();
    game.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
    Frames(3);
    EXPECT_EQ(Scene(), 0);
    // The sign-in and the report each answer a frame later.
    Frames(5);
    return score;
  }
  void CloseTheResult() {
    game.Ok({{"cmd", "click"}, {"text", "Menu"}});
    Frames(2);
  }
  int PlayTheMainGame() {
    game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
    const int score = PlayUntilTheFirstHit();
    CloseTheResult();
    return score;
  }
  int PlayTheRopes() {
    game.Ok({{"cmd", "start"}, {"endless", true}, {"world", 0}});
    return PlayUntilTheFirstHit();
  }
  // The leaderboard screen's boards, or null while it is not shown.
  Json Boards() { return Game()["leaderboards"]; }
  Json BoardOf(const Json& shown, const std::string& id) {
    for (const Json& board : shown["boards"]) {
      if (board["id"] == id) return board;
    }
    return Json();
  }
  void OpenAllLeaderboards() {
    game.Ok({{"cmd", "click"}, {"name", "_AllLeaderboards"}});
    Frames(2);
  }
};

TEST_F(LeaderboardFlow, TheMainGamesRunsReachItsBoardByNameWithTheirDaysAndTheLatestMarked) {
  const int first = PlayTheMainGame();
  ASSERT_GT(first, 0) << "rows passed before the first hit";
  const int second = PlayTheMainGame();
  ASSERT_GT(second, 0);

  OpenAllLeaderboards();
  const Json shown = Boards();
  ASSERT_FALSE(shown.is_null()) << "the leaderboard screen shows";
  EXPECT_EQ(shown["all"], true);
  ASSERT_EQ(shown["boards"].size(), 2u) << "the main game's board, then the one world with a board of its own";
  const Json main = shown["boards"][0];
  EXPECT_EQ(main["id"], MAIN_BOARD);
  EXPECT_EQ(main["title"], "Main Endless Game");
  const int best = std::max(first, second);
  const int other = std::min(first, second);
  ASSERT_EQ(main["scores"].size(), 2u);
  EXPECT_EQ(main["scores"][0]["score"], best);
  EXPECT_EQ(main["scores"][1]["score"], other);
  for (const Json& entry : main["scores"]) {
    EXPECT_EQ(entry["date"], Today());
    EXPECT_EQ(entry["newest"], entry["score"] == second && (first != second || entry["rank"] == 2)) << entry;
  }
  EXPECT_EQ(shown["boards"][1]["id"], ROPES_BOARD);
  EXPECT_EQ(shown["boards"][1]["title"], "The Ropes");
  EXPECT_TRUE(shown["boards"][1]["scores"].empty());

  // What the player reads: the boards by name, the scores, their day, the latest marked.
  const Json texts = game.Ok({{"cmd", "texts"}})["texts"];
  const auto shows = [&texts](const std::string& text) {
    for (const Json& entry : texts) {
      if (entry["text"] == text && entry["path"].get<std::string>().rfind("_Leaderboards/", 0) == 0) return true;
    }
    return false;
  };
  for (const std::string& text : {std::string("Leaderboards"), std::string("Main Endless Game"), std::string("The Ropes"),
                                  std::to_string(best), Today(), std::string("NEW"), std::string("No scores yet"), std::string("Back")}) {
    EXPECT_TRUE(shows(text)) << text;
  }
  EXPECT_FALSE(shows(MAIN_BOARD)) << "no internal ids";
  EXPECT_FALSE(shows(ROPES_BOARD)) << "no internal ids";

  // Back at the top left, in the menus' colours, and the frame on it.
  const Json back = Find("_Leaderboards/_LeaderboardClose");
  ASSERT_FALSE(back.is_null());
  EXPECT_LT(back["screenRect"][0].get<double>(), 100);
  EXPECT_LT(back["screenRect"][1].get<double>(), 100);
  EXPECT_EQ(Find("_Leaderboards/_LeaderboardTitle")["text"], "Leaderboards");
  EXPECT_EQ(Find("_Leaderboards/_LeaderboardTitle")["color"], Json::array({1.0, 0.85f, 0.2f, 1.0}));
  EXPECT_EQ(Focused(), "_Leaderboards/_LeaderboardClose");
  Press("Return");
  EXPECT_TRUE(Boards().is_null()) << "Back closes the screen";
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
}

TEST_F(LeaderboardFlow, AWorldsRunsGoToItsOwnBoardButNeverACheatedRunAndAFailedReportSaysSo) {
  const Json progress = {{"id", 0}, {"unlockedWorld", true}, {"rewardsUnlocked", 1}, {"hiscore", 0}};
  game.Ok({{"cmd", "setpref"}, {"key", "WorldProgress_0"}, {"string", progress.dump()}});
  Relaunch();
  const int score = PlayTheRopes();
  ASSERT_GT(score, 0);
  CloseTheResult();

  // A run with the constant-speed cheat, its first lane steps: never reported.
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", 0}});
  for (const char* key : {"Left", "Left", "Right", "Left", "Left", "Right", "Left"}) Press(key, 2);
  ASSERT_EQ(Game()["usedCheat"], true);
  PlayUntilTheFirstHit();
  CloseTheResult();

  // A report that fails tells the player.
  game.Ok({{"cmd", "services"}, {"signin", true}, {"report", false}});
  PlayTheRopes();
  bool told = false;
  for (const std::string& text : PopupTexts()) told |= text == "Your score could not be saved to the leaderboard.";
  EXPECT_TRUE(told);
  game.Ok({{"cmd", "click"}, {"text", "OK"}});
  Frames(2);
  CloseTheResult();

  game.Ok({{"cmd", "click"}, {"name", "_Worlds"}});
  Frames(2);
  game.Ok({{"cmd", "click"}, {"text", "The Ropes"}});
  Frames(2);
  game.Ok({{"cmd", "click"}, {"name", "_Leaderboard Button"}});
  Frames(3);
  const Json shown = Boards();
  ASSERT_FALSE(shown.is_null());
  EXPECT_EQ(shown["all"], false);
  ASSERT_EQ(shown["boards"].size(), 1u);
  EXPECT_EQ(shown["boards"][0]["title"], "The Ropes");
  ASSERT_EQ(shown["boards"][0]["scores"].size(), 1u) << "only the first run reached the board";
  EXPECT_EQ(shown["boards"][0]["scores"][0]["score"], score);
  EXPECT_EQ(Find("_Leaderboards/_LeaderboardTitle")["text"], "Leaderboard");
  EXPECT_TRUE(BoardOf(shown, MAIN_BOARD).is_null());
}

}  // namespace
