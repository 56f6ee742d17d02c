// The daily run through the driver on the real scenes, as a player starts it from the main menu:
// every game on one date plays the same rows whatever its data folder and seed, and another date
// other ones; the daily board keeps each day's attempts and best, the days in a row played and
// the past days' bests; the board after a run shows the day's best and shares its exact text;
// the day's best run drives the ghost of its later attempts and goes with its day; a daily run
// leaves the world whose rules it takes alone; and a daily run plays again from its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"
#include "support/SteeringPlayer.h"

namespace {

constexpr int MANY_DECISIONS = 5000;
const char* const FIRST_DAY = "2027-01-02";
// What every device computes for that day (see tests/run/DailyRunTest.cpp).
constexpr unsigned FIRST_DAY_SEED = 2393340689u;
constexpr int FIRST_DAY_WORLD = 0;

// The rows of a run as a player sees them, in the order they come: each row's free lane and the
// lane and kind of each object in it.
Json RowsInOrder(const Json& run) {
  std::vector<Json> rows;
  for (const Json& row : run["rows"]) {
    if (!row["live"].get<bool>()) continue;
    Json objects = Json::array();
    for (const Json& object : row["objects"]) objects.push_back({object["lane"], object["type"]});
    rows.push_back({{"row", row["waveIndex"]}, {"free", row["free"]}, {"objects", objects}});
  }
  std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) { return a["row"] < b["row"]; });
  return rows;
}

class DailyFlow : public FlowTest {
 protected:
  Json Daily() { return Game()["daily"]; }
  std::string TextOf(const char* name) {
    const Json objects = game.Ok({{"cmd", "find"}, {"name", name}})["objects"];
    return objects.empty() ? std::string("<none>") : objects[0]["text"].get<std::string>();
  }
  bool Shown(const char* name) { return ActiveInHierarchy(name); }
  std::vector<std::string> Logs() { return game.Ok({{"cmd", "state"}})["logs"].get<std::vector<std::string>>(); }
  void SetDate(const std::string& date) { game.Ok({{"cmd", "date"}, {"value", date}}); }

  // "Daily Run" on the main menu, "Play again" on the board or on the result.
  Json StartFrom(const char* control) {
    Click({{"name", control}});
    Frames(1);
    EXPECT_EQ(Scene(), 1) << control << " starts a run";
    return Run();
  }
  // The run driven cleanly until the row `untilRow`, which the car lets come; the revive is
  // refused, so the run ends at the next hit, and the menus come back with its result over the
  // board. The record of the run.
  Json PlayUntilRow(int untilRow) {
    SteeringPlayer player(game, Game()["world"].get<int>());
    player.letsCome = [untilRow](int row) { return row >= untilRow; };
    player.DriveUntilStopped(MANY_DECISIONS);
    Click({{"name", "_ReviveNo"}});
    Frames(2);
    return Game()["lastRun"];
  }
  Json PlayDaily(const char* control, int untilRow) {
    StartFrom(control);
    return PlayUntilRow(untilRow);
  }
  // "Menu" on the result: the board under it.
  void CloseResult() {
    EXPECT_TRUE(Game()["result"].is_object()) << "the result of the run is shown";
    Click({{"name", "_Result Menu"}});
  }
};

// One game of the daily run on a date: its rows at the start, and the run played the same way to
// its end.
struct DailyGame {
  Json daily;
  Json run;
  Json rows;
  Json outcome;
};

DailyGame PlayDailyIn(const char* date, unsigned seed, bool withProgress) {
  DriverProcess game({}, seed, {"--date", date});
  if (withProgress) {
    // Another player's folder: coins, a main hiscore, another car, a best run of the main game.
    game.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 25000}});
    game.Ok({{"cmd", "setpref"}, {"key", "Hiscore"}, {"int", 90}});
    game.Ok({{"cmd", "setpref"}, {"key", "selected_vehicle_id"}, {"int", 5}});
    game.Ok({{"cmd", "setpref"}, {"key", "OwnedCars"}, {"string", "0|5"}});
    game.Ok({{"cmd", "restart"}});
  }
  game.Ok({{"cmd", "click"}, {"name", "_DailyRun"}});
  game.Ok({{"cmd", "frames"}, {"n", 3}});
  DailyGame played;
  played.daily = game.Ok({{"cmd", "game"}})["daily"];
  played.run = game.Ok({{"cmd", "game"}})["run"];
  played.rows = RowsInOrder(played.run);
  SteeringPlayer player(game, played.daily["world"].get<int>());
  player.letsCome = [](int row) { return row >= 30 && row % 3 == 0; };
  player.DriveUntilStopped(MANY_DECISIONS);
  game.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
  game.Ok({{"cmd", "frames"}, {"n", 2}});
  played.outcome = game.Ok({{"cmd", "game"}})["lastRun"]["outcome"];
  return played;
}

TEST(DailyRunGames, EveryGameOnADateSeesTheSameRowsWhateverItsDataFolderAndTheNextDateOthers) {
  const DailyGame first = PlayDailyIn(FIRST_DAY, 1, false);
  const DailyGame other = PlayDailyIn(FIRST_DAY, 77, true);
  const DailyGame nextDay = PlayDailyIn("2027-01-03", 1, false);

  EXPECT_EQ(first.daily["seed"], FIRST_DAY_SEED);
  EXPECT_EQ(first.daily["world"], FIRST_DAY_WORLD);
  EXPECT_EQ(first.run["seed"], FIRST_DAY_SEED) << "the run draws its rows from the day's seed";
  EXPECT_EQ(first.run["lanes"], 5);
  ASSERT_GE(first.rows.size(), 10u);
  EXPECT_EQ(other.daily["seed"], first.daily["seed"]);
  EXPECT_EQ(other.rows, first.rows) << "another data folder and --seed, the same first rows";
  EXPECT_EQ(other.outcome["rowsDigest"], first.outcome["rowsDigest"]) << "and the same rows to the end";
  EXPECT_EQ(other.outcome["score"], first.outcome["score"]);
  EXPECT_GT(first.outcome["score"].get<int>(), 30);

  EXPECT_NE(nextDay.daily["seed"], first.daily["seed"]);
  EXPECT_NE(nextDay.daily["world"], first.daily["world"]) << "two days running never share a world";
  EXPECT_EQ(nextDay.run["seed"], nextDay.daily["seed"]);
  EXPECT_NE(nextDay.rows, first.rows);
  EXPECT_NE(nextDay.outcome["rowsDigest"], first.outcome["rowsDigest"]);
}

class DailyFlowOnFirstDay : public DailyFlow {
 protected:
  DailyFlowOnFirstDay() { SetDate(FIRST_DAY); }
};

TEST_F(DailyFlowOnFirstDay, TheResultAndTheBoardAfterADailyRunShowTheDaysBestAndShareItsExactText) {
  const Json before = Daily();
  EXPECT_EQ(before["date"], FIRST_DAY);
  EXPECT_EQ(before["attempts"], 0);
  EXPECT_TRUE(before["best"].is_null());
  EXPECT_TRUE(before["shareText"].is_null());

  // The result of the day's first attempt, over the board.
  const int firstScore = PlayDaily("_DailyRun", 25)["outcome"]["score"].get<int>();
  EXPECT_EQ(Game()["menu"], DAILY_SCREEN) << "a daily run comes back on its board";
  EXPECT_EQ(Game()["backStack"], Json::array({MAIN_MENU_SCREEN}));
  const Json result = Game()["result"];
  EXPECT_EQ(result["daily"], FIRST_DAY);
  EXPECT_EQ(result["score"], firstScore);
  EXPECT_EQ(result["best"], firstScore);
  EXPECT_EQ(result["newBest"], true);
  EXPECT_TRUE(result["stars"].is_null()) << "no stars of the world whose rules it took";
  EXPECT_EQ(TextOf("_Result World"), "Daily Run 2027-01-02");
  EXPECT_EQ(TextOf("_Result Best"), "Today's best: " + std::to_string(firstScore));
  EXPECT_EQ(TextOf("_Result New Best"), "New best today!");
  EXPECT_FALSE(Shown("_Result Stars"));
  const std::string firstShare = "Swerve daily 2027-01-02: " + std::to_string(firstScore);
  EXPECT_EQ(TextOf("_Result Extra"), firstShare);
  EXPECT_EQ(Find("Popup Canvas/_Run Result/_Result Window/_Result Buttons/_Result Extra Button/Text")["text"], "Share");
  Click({{"name", "_Result Extra Button"}});
  EXPECT_EQ(Game()["sharedTexts"], Json::array({firstShare})) << "handed over exactly";
  EXPECT_EQ(TextOf("_Result Extra"), "Sharing is not available here") << "the headless game has no clipboard";

  // "Play again" on the result is the day's run again: a worse attempt.
  const int secondScore = PlayDaily("_Play Again", 12)["outcome"]["score"].get<int>();
  ASSERT_LT(secondScore, firstScore);
  EXPECT_EQ(Game()["lastRun"]["daily"], FIRST_DAY);
  EXPECT_EQ(Game()["result"]["newBest"], false);
  EXPECT_EQ(Game()["result"]["best"], firstScore);
  EXPECT_FALSE(Shown("_Result New Best"));
  CloseResult();
  EXPECT_EQ(TextOf("_DailyScore"), "Score: " + std::to_string(secondScore));
  EXPECT_EQ(TextOf("_DailyBest"), "Today's best: " + std::to_string(firstScore));
  EXPECT_FALSE(Shown("_DailyNewBest"));
  EXPECT_EQ(Find(MenuScreenPath(DAILY_SCREEN) + "/_DailyPanels/_DailyToday/_DailyPlay/Text")["text"], "Play again");

  // "Play again" on the board: a better attempt.
  const int thirdScore = PlayDaily("_DailyPlay", 40)["outcome"]["score"].get<int>();
  ASSERT_GT(thirdScore, firstScore);
  EXPECT_EQ(Game()["result"]["newBest"], true);
  CloseResult();
  EXPECT_TRUE(Shown("_DailyNewBest"));
  EXPECT_EQ(TextOf("_DailyNewBest"), "New best today!");
  EXPECT_EQ(TextOf("_DailyScore"), "Score: " + std::to_string(thirdScore));
  EXPECT_EQ(TextOf("_DailyBest"), "Today's best: " + std::to_string(thirdScore));
  EXPECT_EQ(TextOf("_DailyAttempts"), "Attempts today: 3");
  EXPECT_EQ(TextOf("_DailyScores"), std::to_string(firstScore) + "  " + std::to_string(secondScore) + "  " + std::to_string(thirdScore));

  const std::string share = "Swerve daily 2027-01-02: " + std::to_string(thirdScore);
  const Json daily = Daily();
  EXPECT_EQ(daily["best"], thirdScore);
  EXPECT_EQ(daily["attempts"], 3);
  EXPECT_EQ(daily["scores"], Json::array({firstScore, secondScore, thirdScore}));
  EXPECT_EQ(daily["shareText"], share);
  EXPECT_EQ(TextOf("_DailyShareText"), share);
  Click({{"name", "_DailyShare"}});
  EXPECT_EQ(Game()["sharedTexts"], Json::array({firstShare, share}));
  EXPECT_EQ(TextOf("_DailyShareNote"), "Sharing is not available here");

  Press("Escape");
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
}

TEST_F(DailyFlowOnFirstDay, TheStreakRunsOverDaysInARowAMissedDayEndsItAndPastDaysKeepTheirBests) {
  struct Day {
    const char* date;
    int streakBefore;  // on the board's day, before its attempt
    int streakAfter;
  };
  const Day days[] = {
      {"2027-01-02", 0, 1},
      {"2027-01-03", 1, 2},
      {"2027-01-04", 2, 3},
      // 2027-01-05 is missed.
      {"2027-01-06", 0, 1},
      {"2027-01-07", 1, 2},
  };
  std::vector<std::pair<std::string, int>> bests;
  int untilRow = 10;
  for (const Day& day : days) {
    SCOPED_TRACE(day.date);
    SetDate(day.date);
    EXPECT_EQ(Daily()["streak"], day.streakBefore);
    const Json record = PlayDaily("_DailyRun", untilRow += 3);
    EXPECT_EQ(record["daily"], day.date);
    EXPECT_EQ(Daily()["streak"], day.streakAfter);
    CloseResult();
    EXPECT_EQ(TextOf("_DailyStreak"), "Streak: " + std::to_string(day.streakAfter) + (day.streakAfter == 1 ? " day" : " days"));
    Press("Escape");
    bests.insert(bests.begin(), {day.date, record["outcome"]["score"].get<int>()});
  }
  // A relaunch finds it all in the store.
  Relaunch();
  SetDate("2027-01-08");
  const Json daily = Daily();
  EXPECT_EQ(daily["streak"], 2) << "today is still to play";
  ASSERT_EQ(daily["pastDays"].size(), bests.size());
  for (std::size_t i = 0; i < bests.size(); ++i) {
    EXPECT_EQ(daily["pastDays"][i]["date"], bests[i].first);
    EXPECT_EQ(daily["pastDays"][i]["best"], bests[i].second);
  }
  PlayDaily("_DailyRun", 20);
  CloseResult();
  for (std::size_t i = 0; i < bests.size(); ++i) {
    const std::string row = MenuScreenPath(DAILY_SCREEN) + "/_DailyPanels/_DailyPast/_Past Day " + std::to_string(i + 1);
    EXPECT_EQ(Find(row + "/_Date")["text"], bests[i].first);
    EXPECT_EQ(Find(row + "/_Best")["text"], std::to_string(bests[i].second));
  }
  EXPECT_FALSE(Shown("_DailyNoPast"));
  EXPECT_EQ(Daily()["streak"], 3);
}

TEST_F(DailyFlowOnFirstDay, TheDaysBestRunDrivesTheGhostOfItsLaterAttemptsAndGoesWithItsDay) {
  const std::string slot = "best_run_daily_2027-01-02";
  EXPECT_EQ(StartFrom("_DailyRun")["ghost"]["active"], false) << "nothing kept yet";
  const Json best = PlayUntilRow(25);
  ASSERT_EQ(best["outcome"]["end"], "outOfLives");
  EXPECT_EQ(best["daily"], FIRST_DAY);
  EXPECT_EQ(best["world"], FIRST_DAY_WORLD);
  EXPECT_EQ(best["seed"], FIRST_DAY_SEED);
  ASSERT_TRUE(Stored(slot).is_string());
  EXPECT_TRUE(Json::parse(Stored(slot).get<std::string>()) == best) << "the run is kept whole in the day's own slot";

  CloseResult();
  const Json run = StartFrom("_DailyPlay");
  EXPECT_EQ(run["ghost"]["active"], true);
  EXPECT_EQ(run["ghost"]["marker"], "0 m");
  const Json worse = PlayUntilRow(12);
  EXPECT_LT(worse["outcome"]["score"].get<int>(), best["outcome"]["score"].get<int>());
  EXPECT_TRUE(Json::parse(Stored(slot).get<std::string>()) == best) << "a worse attempt leaves the best kept";

  CloseResult();
  SetDate("2027-01-03");
  Logs();
  game.Ok({{"cmd", "click"}, {"name", "_DailyPlay"}});
  const std::vector<std::string> logs = Logs();
  EXPECT_NE(std::find(logs.begin(), logs.end(), "Daily: the best run of 2027-01-02 is dropped with its day"), logs.end());
  EXPECT_TRUE(Stored(slot).is_null());
  Frames(3);
  EXPECT_EQ(Run()["ghost"]["active"], false) << "a new day, a new run to beat";
}

TEST_F(DailyFlowOnFirstDay, ADailyRunLeavesTheWorldWhoseRulesItTakesAndTheMainGameAlone) {
  // The Ropes' endless mode is open: its screen would show a last score and store a hiscore.
  const std::string progress = R"({"id":0,"unlockedWorld":true,"rewardsUnlocked":1,"hiscore":0})";
  game.Ok({{"cmd", "setpref"}, {"key", "WorldProgress_0"}, {"string", progress}});
  Relaunch();
  const Json record = PlayDaily("_DailyRun", 30);
  ASSERT_GT(record["outcome"]["score"].get<int>(), 20);
  EXPECT_EQ(Game()["lastMainScore"], -1);
  for (const char* key : {"Hiscore", "best_run_main", "best_run_world_0_endless"}) EXPECT_TRUE(Stored(key).is_null()) << key;
  CloseResult();
  Press("Escape");
  // Its score reached none of the leaderboards: the daily run has its own board.
  Frames(5);
  Click({{"name", "_AllLeaderboards"}});
  const Json boards = Game()["leaderboards"]["boards"];
  ASSERT_GE(boards.size(), 2u) << "the main game's board and The Ropes' own";
  for (const Json& board : boards) EXPECT_EQ(board["scores"], Json::array()) << board["id"];
  Press("Escape");
  Click({{"name", "_Worlds"}});
  Click({{"text", "The Ropes"}});
  EXPECT_EQ(game.Ok({{"cmd", "find"}, {"name", "_Last Score Panel"}})["objects"][0]["activeInHierarchy"], false)
      << "no endless run of The Ropes was played";
  EXPECT_EQ(TextOf("_Hiscore Text"), "Hiscore: 0");
  EXPECT_EQ(Stored("WorldProgress_0"), progress);
  // The next run is the main endless game again, with nothing of the daily run about it.
  Press("Escape");
  Press("Escape");
  Click({{"name", "_Play"}});
  Frames(1);
  EXPECT_TRUE(Game()["world"].is_null());
  EXPECT_TRUE(Game()["daily"]["played"].is_null());
  EXPECT_NE(Run()["seed"], FIRST_DAY_SEED);
}

TEST_F(DailyFlowOnFirstDay, ADailyRunPlaysAgainFromItsRecordOnAnyDayAndTheReplayIsNoAttempt) {
  const Json record = PlayDaily("_DailyRun", 20);
  DriverProcess other({}, 5, {"--date", "2027-03-09"});
  const Json replayed = other.Ok({{"cmd", "replay"}, {"record", record}});
  EXPECT_EQ(replayed["ended"], true);
  EXPECT_EQ(replayed["outcome"], record["outcome"]);
  const Json again = other.Ok({{"cmd", "game"}});
  EXPECT_EQ(again["lastRun"]["daily"], FIRST_DAY);
  EXPECT_EQ(again["daily"]["attempts"], 0) << "a replay is not the player's attempt";
  EXPECT_TRUE(StoredEntry(other, "daily_board").is_null());

  Json elsewhere = record;
  elsewhere["world"] = 3;
  EXPECT_EQ(game.Send({{"cmd", "replay"}, {"record", elsewhere}})["error"],
            "the record cannot be played: field 'world' must be 0, the world of the daily run of 2027-01-02");
}

TEST_F(DailyFlow, TheDriverSetsTheDateAndStartsTheDailyRunAndRefusesWhatItCannotDo) {
  const Json set = game.Ok({{"cmd", "date"}, {"value", "2028-02-29"}});
  EXPECT_EQ(set["date"], "2028-02-29");
  EXPECT_EQ(set["set"], true);
  const Json started = game.Ok({{"cmd", "start"}, {"daily", true}})["game"];
  EXPECT_EQ(started["daily"]["played"], "2028-02-29");
  EXPECT_EQ(started["world"], started["daily"]["world"]);
  EXPECT_EQ(started["run"]["seed"], started["daily"]["seed"]);
  EXPECT_EQ(game.Ok({{"cmd", "date"}, {"value", nullptr}})["set"], false);

  const struct {
    Json request;
    const char* error;
  } refused[] = {
      {{{"cmd", "date"}, {"value", "2027-02-29"}}, "field 'value' must be a date written as 2027-01-02, not '2027-02-29'"},
      {{{"cmd", "date"}, {"value", 20270102}}, "field 'value' must be a string"},
      {{{"cmd", "date"}}, "missing field 'value'"},
      {{{"cmd", "start"}, {"daily", true}, {"world", 2}},
       "a daily run takes its world and mode from the date: 'daily' goes without 'endless' and 'world'"},
      {{{"cmd", "start"}, {"daily", "yes"}}, "field 'daily' must be true or false"},
  };
  for (const auto& r : refused) EXPECT_EQ(game.Send(r.request)["error"], r.error) << r.request.dump();
}

}  // namespace
