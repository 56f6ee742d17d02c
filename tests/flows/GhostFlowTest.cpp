// The ghost of the best run, through the driver on the real scenes: the best run of each mode is
// kept in the store, the next run of that mode shows a see-through car driving it with the
// marker of how far ahead or behind it is, a better run takes its place and a worse one does
// not, the ghost changes nothing of the run, and a kept record that cannot be played is dropped
// with a log line and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/FlowFixture.h"
#include "support/SteeringPlayer.h"

namespace {

constexpr int NO_WORLD = -1;
constexpr int FIRST_WORLD = 0;
constexpr int RACE_COUNTDOWN_FRAMES = 200;
constexpr int MANY_DECISIONS = 5000;
const char* const MAIN_KEY = "best_run_main";
const char* const MARKER_TEXT = "_GhostCanvas/_GhostMarker/_GhostDistance";

class GhostFlow : public FlowTest {
 protected:
  Json Start(int world, bool endless) {
    return game.Ok({{"cmd", "start"}, {"endless", endless}, {"world", world == NO_WORLD ? Json(nullptr) : Json(world)}})["game"]["run"];
  }
  Json StoredRecord(const std::string& key) {
    const Json value = Stored(key);
    return value.is_string() ? Json::parse(value.get<std::string>()) : Json(nullptr);
  }
  // An endless run driven cleanly until the row `untilRow` comes, which the car lets come; the
  // revive is refused, so the run ends at the next hit.
  Json PlayEndlessUntilRow(int world, int untilRow) {
    Start(world, true);
    SteeringPlayer player(game, world);
    player.letsCome = [untilRow](int row) { return row >= untilRow; };
    player.DriveUntilStopped(MANY_DECISIONS);
    game.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
    Frames(2);
    return Game()["lastRun"];
  }
  // A race in the first world, letting every rows-th row come from row `from` on.
  Json PlayRace(int from, int every) {
    Start(FIRST_WORLD, false);
    Frames(RACE_COUNTDOWN_FRAMES);
    SteeringPlayer player(game, FIRST_WORLD);
    player.letsCome = [from, every](int row) { return row >= from && row % every == 0; };
    player.DriveUntilStopped(MANY_DECISIONS);
    return Game()["lastRun"];
  }
  // The lane the best run's car was in at that distance.
  static int LaneAt(const Json& best, float distance, int startLane) {
    int lane = startLane;
    for (const Json& change : best["laneChanges"]) {
      if (change["distance"].get<float>() <= distance) lane = change["lane"].get<int>();
    }
    return lane;
  }
  std::vector<std::string> Logs() { return game.Ok({{"cmd", "state"}})["logs"].get<std::vector<std::string>>(); }
};

TEST_F(GhostFlow, TheBestRunOfEachModeIsKeptAndItsGhostDrivesItsLanesInTheNextRunOfThatMode) {
  EXPECT_EQ(Start(NO_WORLD, true)["ghost"]["active"], false) << "no run was kept yet";
  EXPECT_FALSE(ActiveInHierarchy("_GhostMarker"));
  const Json best = PlayEndlessUntilRow(NO_WORLD, 25);
  ASSERT_EQ(best["outcome"]["end"], "outOfLives");
  EXPECT_TRUE(StoredRecord(MAIN_KEY) == best) << "the run is kept whole";
  EXPECT_EQ(Start(FIRST_WORLD, false)["ghost"]["active"], false) << "a race of a world is a mode of its own";

  Json run = Start(NO_WORLD, true);
  ASSERT_EQ(run["ghost"]["active"], true);
  EXPECT_EQ(run["ghost"]["marker"], "0 m");
  const Json marker = Find(MARKER_TEXT);
  EXPECT_TRUE(marker["activeInHierarchy"].get<bool>());
  EXPECT_EQ(marker["text"], "0 m");
  // The player drives on past the best run's end: until then the ghost keeps level (an endless
  // run's pace is the same for every run) in the lanes the best run took at each distance.
  SteeringPlayer player(game, NO_WORLD);
  // Records keep floats as their shortest decimals: compared as the floats they are.
  const float bestEnd = best["outcome"]["distance"].get<float>();
  bool sawItBehind = false;
  int lanesCompared = 0;
  for (int i = 0; i < MANY_DECISIONS && !sawItBehind; ++i) {
    run = Run();
    const Json& ghost = run["ghost"];
    const float distance = ghost["distance"].get<float>();
    if (distance < bestEnd) {
      // Level within the straight between two sampled distances (a speed-up falls between them).
      EXPECT_NEAR(ghost["ahead"].get<double>(), 0.0, 0.25) << "at " << distance;
      EXPECT_EQ(ghost["marker"], "0 m");
      EXPECT_EQ(ghost["lane"], LaneAt(best, distance, 2)) << "at " << distance;
      EXPECT_TRUE(ghost["shown"].get<bool>());
      ++lanesCompared;
    } else if (ghost["ahead"].get<double>() < -SteeringPlayer::WAIT_FRAMES) {
      sawItBehind = true;
      EXPECT_EQ(distance, bestEnd) << "the ghost stays where its run ended";
      const long behind = std::lround(ghost["ahead"].get<double>());
      EXPECT_EQ(ghost["marker"], std::to_string(behind) + " m");
      EXPECT_EQ(Find(MARKER_TEXT)["text"], ghost["marker"]);
    }
    player.Decide(run);
  }
  EXPECT_GT(lanesCompared, 100);
  ASSERT_TRUE(sawItBehind);
  for (int i = 0; i < 200 && Run()["ghost"]["shown"] == true; ++i) Frames(10);
  EXPECT_EQ(Run()["ghost"]["shown"], false) << "more than 10 behind, the ghost is out of sight";

  // This run goes further: it becomes the best. A shorter one after it does not.
  player.letsCome = [](int) { return true; };
  player.DriveUntilStopped(MANY_DECISIONS);
  game.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
  Frames(2);
  const Json better = Game()["lastRun"];
  EXPECT_GT(better["outcome"]["score"].get<int>(), best["outcome"]["score"].get<int>());
  EXPECT_TRUE(StoredRecord(MAIN_KEY) == better);
  const Json worse = PlayEndlessUntilRow(NO_WORLD, 12);
  EXPECT_LT(worse["outcome"]["score"].get<int>(), better["outcome"]["score"].get<int>());
  EXPECT_TRUE(StoredRecord(MAIN_KEY) == better) << "a worse run leaves the best kept";
}

TEST_F(GhostFlow, InARaceTheGhostOfTheCleanestRunPullsAheadOfAPlayerWhoHitsObstacles) {
  const Json best = PlayRace(1000, 1);
  ASSERT_EQ(best["outcome"]["end"], "finished");
  EXPECT_TRUE(StoredRecord("best_run_world_0_race") == best);
  Start(FIRST_WORLD, false);
  Frames(RACE_COUNTDOWN_FRAMES);
  SteeringPlayer player(game, FIRST_WORLD);
  player.letsCome = [](int) { return true; };
  Json run = Run();
  for (int i = 0; i < 400 && run["ghost"]["ahead"].get<double>() < 20; ++i) {
    player.Decide(run);
    run = Run();
  }
  const Json& ghost = run["ghost"];
  const double ahead = ghost["ahead"].get<double>();
  ASSERT_GE(ahead, 20) << "every hit halves the player's speed; the ghost's run had none";
  EXPECT_EQ(ghost["marker"], "+" + std::to_string(std::lround(ahead)) + " m");
  EXPECT_EQ(ghost["shown"], true);
  const Json car = Find("_Ghost/_GhostCar");
  EXPECT_NEAR(car["localPosition"][2].get<double>(), ahead, 1e-3) << "the see-through car drives that far ahead";
  EXPECT_EQ(car["activeInHierarchy"], true);
}

TEST_F(GhostFlow, TheGhostNeverChangesTheRowsScoreOrEndOfARun) {
  // The same game twice, with the same seed and the same keys: once with a best run kept (from
  // another game), once without.
  const Json kept = PlayEndlessUntilRow(NO_WORLD, 20);
  Json records[2];
  for (int withGhost = 0; withGhost < 2; ++withGhost) {
    DriverProcess other({}, 11);
    if (withGhost) other.Ok({{"cmd", "setpref"}, {"key", MAIN_KEY}, {"string", kept.dump()}});
    other.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
    EXPECT_EQ(other.Ok({{"cmd", "game"}})["run"]["ghost"]["active"], withGhost == 1);
    SteeringPlayer player(other, NO_WORLD);
    player.letsCome = [](int row) { return row >= 15 && row % 4 == 0; };
    player.DriveUntilStopped(MANY_DECISIONS);
    other.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
    other.Ok({{"cmd", "frames"}, {"n", 2}});
    records[withGhost] = other.Ok({{"cmd", "game"}})["lastRun"];
  }
  ASSERT_TRUE(records[0].is_object());
  EXPECT_EQ(records[0]["outcome"]["end"], "outOfLives");
  EXPECT_TRUE(records[1] == records[0]) << records[1]["outcome"].dump() << " without the ghost " << records[0]["outcome"].dump();
}

// A kept record with one field changed (at a JSON pointer), or cut short when there is none.
struct DroppedRecord {
  const char* what;
  const char* field;
  Json value;
  const char* log;
};

const DroppedRecord DROPPED[] = {
    {"not a record", nullptr, nullptr, "Ghost: the best run kept as 'best_run_main' is dropped: it is not a record"},
    {"another replay version", "/version", 0,
     "Ghost: the best run kept as 'best_run_main' is dropped: the record was made for replay version 0; this build plays version 1"},
    {"a run of another mode", "/world", 2, "Ghost: the best run kept as 'best_run_main' is dropped: it is a run of world_2_endless"},
    {"a damaged field", "/laneChanges/0/step", "left",
     "Ghost: the best run kept as 'best_run_main' is dropped: field 'laneChanges[0].step' must be an integer"},
};

std::string StoredText(const DroppedRecord& dropped, Json record) {
  if (!dropped.field) return record.dump().substr(0, 20);
  record[Json::json_pointer(dropped.field)] = dropped.value;
  return record.dump();
}

TEST_F(GhostFlow, AKeptRecordThatCannotBePlayedIsDroppedWithALogLineAndNothingElseIsLost) {
  const Json record = PlayEndlessUntilRow(NO_WORLD, 15);
  ASSERT_TRUE(record.is_object());
  const Json race = PlayRace(15, 5);
  const Json coins = Stored("API_ID");
  for (const DroppedRecord& dropped : DROPPED) {
    game.Ok({{"cmd", "setpref"}, {"key", MAIN_KEY}, {"string", StoredText(dropped, record)}});
    Logs();
    EXPECT_EQ(Start(NO_WORLD, true)["ghost"]["active"], false) << dropped.what;
    const std::vector<std::string> logs = Logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), std::string(dropped.log)), logs.end()) << dropped.what;
    EXPECT_TRUE(Stored(MAIN_KEY).is_null()) << dropped.what;
    EXPECT_TRUE(StoredRecord("best_run_world_0_race") == race) << dropped.what;
    EXPECT_EQ(Stored("API_ID"), coins) << dropped.what;
  }
}

TEST_F(GhostFlow, TheGhostOptionHidesTheGhostAndTheBestRunIsStillKept) {
  PlayEndlessUntilRow(NO_WORLD, 15);
  game.Ok({{"cmd", "setpref"}, {"key", "ghosts_shown"}, {"int", 0}});
  EXPECT_EQ(Start(NO_WORLD, true)["ghost"]["active"], false);
  EXPECT_FALSE(ActiveInHierarchy("_GhostMarker"));
  const Json hidden = PlayEndlessUntilRow(NO_WORLD, 40);
  EXPECT_TRUE(StoredRecord(MAIN_KEY) == hidden) << "the better run is kept while ghosts are off";
  game.Ok({{"cmd", "setpref"}, {"key", "ghosts_shown"}, {"int", 1}});
  EXPECT_EQ(Start(NO_WORLD, true)["ghost"]["active"], true);
  game.Ok({{"cmd", "setpref"}, {"key", "ghosts_shown"}, {"int", 7}});
  Logs();
  EXPECT_EQ(Start(NO_WORLD, true)["ghost"]["active"], true);
  const std::vector<std::string> logs = Logs();
  EXPECT_NE(std::find(logs.begin(), logs.end(), "GhostOptions: the stored ghost option is 7, not 0 or 1; ghosts are shown"), logs.end());
}

TEST_F(GhostFlow, RunsWithACheatOrPlayedFromARecordAreNeverKept) {
  Start(NO_WORLD, true);
  // The lives sequence, right, left, right, left, right, left, left, as the first lane steps.
  for (const char* key : {"Right", "Left", "Right", "Left", "Right", "Left", "Left"}) {
    game.Ok({{"cmd", "key"}, {"key", key}, {"action", "press"}});
    Frames(1);
  }
  EXPECT_EQ(Game()["usedCheat"], true);
  SteeringPlayer player(game, NO_WORLD);
  player.letsCome = [](int) { return true; };
  player.DriveUntilStopped(MANY_DECISIONS);
  game.Ok({{"cmd", "click"}, {"name", "_ReviveNo"}});
  Frames(2);
  const Json cheated = Game()["lastRun"];
  EXPECT_EQ(cheated["outcome"]["cheated"], true);
  EXPECT_TRUE(Stored(MAIN_KEY).is_null());

  const Json played = PlayEndlessUntilRow(NO_WORLD, 15);
  DriverProcess other;
  EXPECT_EQ(other.Ok({{"cmd", "replay"}, {"record", played}})["ended"], true);
  EXPECT_TRUE(StoredEntry(other, MAIN_KEY).is_null()) << "a replay is not the player's run";
}

}  // namespace
