// Runs recorded through the driver as a player plays them (steering by keys and taps, pausing by
// the button and the keys, answering the revive, hitting obstacles on purpose, leaving the run
// from the pause screen), in endless mode and in races of several worlds, each played again from
// its record alone in another game (a fresh data folder, another seed, no race prepared): the
// same rows, score, coins and end, and the same record. Prints the table of runs recorded and
// replayed.
#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/DriverProcess.h"
#include "support/SteeringPlayer.h"

namespace {

using Steering = SteeringPlayer::Steering;
constexpr int NO_WORLD = -1;
constexpr int MAX_DECISIONS = 4000;
constexpr int RACE_COUNTDOWN_FRAMES = 200;
// The player pauses at this decision, and the rows are compared after that one.
constexpr int PAUSE_AT = 30;
constexpr int SNAPSHOT_AT = 45;
// A player who leaves the run does it here, from the pause screen.
constexpr int LEAVE_AT = 300;
// A stretch of decisions at other frame steps: longer frames, then shorter ones.
constexpr int LONG_STEPS_FROM = 20;
constexpr int SHORT_STEPS_FROM = 60;
constexpr int STEPS_BACK_AT = 100;
constexpr double LONG_STEP = 1.0 / 41.0;
constexpr double SHORT_STEP = 1.0 / 97.0;
constexpr double USUAL_STEP = 1.0 / 60.0;

enum class Revive { NONE, VIDEO, REFUSE };
// LEAVE: by the keys, and later the run is left from the pause screen.
enum class Pausing { BUTTON, KEY, LEAVE };

struct PlayedRun {
  const char* name;
  int world;  // NO_WORLD: the main endless game
  bool endless;
  unsigned seed;
  Steering steering;
  Pausing pausing;
  Revive revive;
  // From this row on, the player lets every mistakeEvery-th row come without steering.
  int mistakesFrom;
  int mistakeEvery;
  // The frames come at other steps for a stretch, as on a slower or faster screen.
  bool varySteps;
};

const PlayedRun RUNS[] = {
    {"main endless, revived by a video", NO_WORLD, true, 3, Steering::KEYS, Pausing::BUTTON, Revive::VIDEO, 30, 4, true},
    {"Reversed endless, revive refused", 3, true, 4, Steering::TAPS, Pausing::KEY, Revive::REFUSE, 25, 5, false},
    {"Sailing Stones endless (sliding)", 8, true, 5, Steering::KEYS, Pausing::KEY, Revive::VIDEO, 30, 3, false},
    {"Treehopper endless (3 lanes)", 6, true, 6, Steering::TAPS, Pausing::BUTTON, Revive::REFUSE, 25, 4, true},
    {"The Ropes race", 0, false, 7, Steering::KEYS, Pausing::KEY, Revive::NONE, 15, 6, false},
    {"Crazy Lanes race", 7, false, 8, Steering::TAPS, Pausing::BUTTON, Revive::NONE, 15, 5, true},
    {"Restless race (keep moving)", 9, false, 9, Steering::KEYS, Pausing::KEY, Revive::NONE, 15, 7, false},
    {"Mediocre endless, left", 1, true, 10, Steering::KEYS, Pausing::LEAVE, Revive::NONE, 1000, 2, false},
    {"The Ropes race, left", 0, false, 11, Steering::TAPS, Pausing::LEAVE, Revive::NONE, 1000, 2, false},
};

// A player of one run through the driver.
class Player {
 public:
  Player(DriverProcess& game, const PlayedRun& plan) : game(game), plan(plan), steering(game, plan.world, plan.steering) {
    steering.letsCome = [&plan](int row) { return row >= plan.mistakesFrom && row % plan.mistakeEvery == 0; };
  }

  // Plays the run to its end, keeping the rows seen at the snapshot decision and their frame.
  void Play() {
    const Json world = plan.world == NO_WORLD ? Json(nullptr) : Json(plan.world);
    const Json started = game.Ok({{"cmd", "start"}, {"endless", plan.endless}, {"world", world}});
    ASSERT_TRUE(started.contains("game"));
    if (!plan.endless) Frames(RACE_COUNTDOWN_FRAMES);
    for (int decision = 0; decision < MAX_DECISIONS; ++decision) {
      const Json run = Run();
      if (run.is_null()) return;
      if (decision == SNAPSHOT_AT) {
        snapshotFrame = run["frame"].get<int>();
        snapshotRows = run["rows"];
      }
      if (run["reviveScreen"].get<bool>()) {
        AnswerRevive();
        continue;
      }
      if (decision == PAUSE_AT) PauseAndResume();
      if (decision == LEAVE_AT && plan.pausing == Pausing::LEAVE) {
        Leave();
        continue;
      }
      if (plan.varySteps) VaryStep(decision);
      steering.Decide(run);
    }
    FAIL() << plan.name << ": the run did not end in " << MAX_DECISIONS << " decisions";
  }

  int snapshotFrame = -1;
  Json snapshotRows;

 private:
  Json Run() { return steering.Run(); }
  void Frames(int n) { game.Ok({{"cmd", "frames"}, {"n", n}}); }
  void Click(const char* name) { game.Ok({{"cmd", "click"}, {"name", name}}); }

  void VaryStep(int decision) {
    if (decision == LONG_STEPS_FROM) game.Ok({{"cmd", "step"}, {"dt", LONG_STEP}});
    if (decision == SHORT_STEPS_FROM) game.Ok({{"cmd", "step"}, {"dt", SHORT_STEP}});
    if (decision == STEPS_BACK_AT) game.Ok({{"cmd", "step"}, {"dt", USUAL_STEP}});
  }

  void PauseAndResume() {
    if (plan.pausing == Pausing::BUTTON) {
      Click("_PauseButton");
      Frames(25);
      Click("_ResumeButton");
    } else {
      game.Ok({{"cmd", "key"}, {"key", "Escape"}, {"action", "press"}});
      Frames(25);
      game.Ok({{"cmd", "key"}, {"key", "Escape"}, {"action", "press"}});
    }
    Frames(1);
  }

  void Leave() {
    Click("_PauseButton");
    Frames(5);
    Click("_LeaveButton");
    Frames(1);
    Click("_LeaveYes");
    Frames(2);
  }

  void AnswerRevive() {
    if (plan.revive == Revive::REFUSE || revived) {
      Click("_ReviveNo");
      Frames(2);
      return;
    }
    revived = true;
    game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
    Click("_ReviveYes");
    for (int i = 0; i < 200 && !game.Ok({{"cmd", "find"}, {"name", "_RewardedVideo"}})["objects"].empty(); ++i) Frames(10);
    Click("_ResumeButton");
    Frames(1);
  }

  DriverProcess& game;
  const PlayedRun& plan;
  SteeringPlayer steering;
  bool revived = false;
};

// The record without what only a replay changes.
Json Played(Json record) {
  record.erase("replayed");
  return record;
}

TEST(ReplayFlow, EveryRecordedRunPlaysAgainFromItsRecordToTheSameRowsScoreCoinsAndEnd) {
  std::ostringstream table;
  table << std::left << std::setw(36) << "run" << std::setw(8) << "frames" << std::setw(7) << "steps" << std::setw(7) << "lanes" << std::setw(8)
        << "actions" << std::setw(7) << "score" << std::setw(7) << "coins" << std::setw(12) << "end" << std::setw(6) << "rows"
        << std::setw(18) << "rows digest" << "replayed: outcome / record / rows mid-run\n";
  std::set<std::string> digests;
  for (const PlayedRun& plan : RUNS) {
    SCOPED_TRACE(plan.name);
    Json record;
    int snapshotFrame = -1;
    Json snapshotRows;
    {
      DriverProcess recording({}, plan.seed);
      Player player(recording, plan);
      player.Play();
      if (HasFatalFailure()) return;
      record = recording.Ok({{"cmd", "game"}})["lastRun"];
      snapshotFrame = player.snapshotFrame;
      snapshotRows = player.snapshotRows;
    }
    ASSERT_TRUE(record.is_object());
    const Json& outcome = record["outcome"];
    EXPECT_NE(outcome["end"], "abandoned");
    EXPECT_FALSE(record["replayed"].get<bool>());
    EXPECT_EQ(record["endless"], plan.endless);
    EXPECT_FALSE(record["laneChanges"].empty());
    EXPECT_FALSE(record["actions"].empty()) << "the pause and resume are part of the record";
    if (!plan.endless) {
      EXPECT_TRUE(record["race"].is_object()) << "a race's opponents and finish are inputs of the run";
    }

    // Another game, another seed, a fresh folder: the record alone plays the run.
    DriverProcess replaying({}, plan.seed + 1000);
    const Json replayed = replaying.Ok({{"cmd", "replay"}, {"record", record}});
    const Json again = replaying.Ok({{"cmd", "game"}})["lastRun"];
    const bool outcomeEqual = replayed["ended"] == true && replayed["outcome"] == outcome;
    const bool recordEqual = again.is_object() && again["replayed"] == true && Played(again) == Played(record);
    EXPECT_TRUE(outcomeEqual) << replayed["outcome"].dump() << " played " << outcome.dump();
    EXPECT_TRUE(recordEqual);

    // The rows on the road in the middle of the run, as the player saw them.
    const Json part = replaying.Ok({{"cmd", "replay"}, {"record", record}, {"frames", snapshotFrame + 1}});
    const Json rows = part["game"]["run"]["rows"];
    const bool rowsEqual = part["ended"] == false && rows == snapshotRows;
    EXPECT_TRUE(rowsEqual) << "frame " << snapshotFrame;
    EXPECT_EQ(part["game"]["run"]["replaying"], false) << "after its frames the run is the driver's";

    digests.insert(outcome["rowsDigest"].get<std::string>());
    std::size_t frames = 0;
    for (const Json& steps : record["steps"]) frames += steps[1].get<std::size_t>();
    if (plan.varySteps) {
      EXPECT_GE(record["steps"].size(), 4u) << "the steps of the frames are part of the record";
    }
    table << std::setw(36) << plan.name << std::setw(8) << frames << std::setw(7) << record["steps"].size() << std::setw(7)
          << record["laneChanges"].size() << std::setw(8)
          << record["actions"].size() << std::setw(7) << outcome["score"].get<int>() << std::setw(7) << outcome["coins"].get<int>()
          << std::setw(12) << outcome["end"].get<std::string>() << std::setw(6) << outcome["rows"].get<int>() << std::setw(18)
          << outcome["rowsDigest"].get<std::string>() << (outcomeEqual ? "equal" : "DIFFERENT") << " / "
          << (recordEqual ? "equal" : "DIFFERENT") << " / " << (rowsEqual ? "equal" : "DIFFERENT") << "\n";
  }
  EXPECT_EQ(digests.size(), std::size(RUNS)) << "every run had rows of its own";
  std::cout << "\nRuns recorded and replayed:\n" << table.str() << std::flush;
}

}  // namespace

namespace {

struct BadRecord {
  const char* what;
  Json (*change)(Json record);
  const char* error;
};

const BadRecord BAD_RECORDS[] = {
    {"another replay version", [](Json r) { r["version"] = 0; return r; },
     "the record cannot be played: the record was made for replay version 0; this build plays version 1"},
    {"no seed", [](Json r) { r.erase("seed"); return r; }, "the record cannot be played: missing field 'seed'"},
    {"a seed beyond 32 bits", [](Json r) { r["seed"] = 4294967296LL; return r; },
     "the record cannot be played: field 'seed' must be an integer from 0 to 4294967295"},
    {"no world", [](Json r) { r["world"] = 10; return r; }, "the record cannot be played: field 'world' must be an integer from 0 to 9"},
    {"a race without its race", [](Json r) { r["endless"] = false; return r; }, "the record cannot be played: field 'race' must be an object"},
    {"a step of no frames", [](Json r) { r["steps"] = Json::array({Json::array({0.016, 0})}); return r; },
     "the record cannot be played: field 'steps[0]' must be [seconds, frames] with at least one frame"},
    {"no frames", [](Json r) { r["steps"] = Json::array(); return r; }, "the record cannot be played: the record holds no frame"},
    {"a lane step of 2", [](Json r) { r["laneChanges"] = Json::array({{{"frame", 1}, {"distance", 0}, {"step", 2}, {"lane", 2}}}); return r; },
     "the record cannot be played: field 'laneChanges[0].step' must be an integer from -1 to 1"},
    {"a lane off the road", [](Json r) { r["laneChanges"] = Json::array({{{"frame", 1}, {"distance", 0}, {"step", 1}, {"lane", 5}}}); return r; },
     "the record cannot be played: field 'laneChanges[0].lane' must be an integer from 0 to 4"},
    {"an unknown action", [](Json r) { r["actions"] = Json::array({{{"frame", 1}, {"action", "jump"}}}); return r; },
     "the record cannot be played: field 'actions[0].action' must be pause, pauseKey, resume, revive, lives, giveUp or leave"},
    {"actions out of order", [](Json r) {
       r["actions"] = Json::array({{{"frame", 5}, {"action", "pause"}}, {{"frame", 2}, {"action", "resume"}}});
       return r;
     },
     "the record cannot be played: field 'actions[1].frame' must be an integer from 5 to 12"},
    {"not an object", [](Json) { return Json::array({1, 2}); }, "the record cannot be played: a record must be an object"},
};

TEST(ReplayFlow, ARecordThatIsNotSoundIsRefusedWholeWithWhatIsWrong) {
  DriverProcess game;
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  game.Ok({{"cmd", "frames"}, {"n", 10}});
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  const Json record = game.Ok({{"cmd", "game"}})["lastRun"];
  ASSERT_TRUE(record.is_object());
  ASSERT_EQ(record["outcome"]["end"], "abandoned") << "a run left before its end is recorded too";
  for (const BadRecord& bad : BAD_RECORDS) {
    const Json answer = game.Send({{"cmd", "replay"}, {"record", bad.change(record)}});
    EXPECT_EQ(answer["ok"], false) << bad.what;
    EXPECT_EQ(answer["error"], bad.error) << bad.what;
  }
  EXPECT_EQ(game.Send({{"cmd", "replay"}})["error"], "missing field 'record'");
  EXPECT_EQ(game.Send({{"cmd", "replay"}, {"record", record}, {"frames", -1}})["error"],
            "field 'frames' must be an integer from 0 to 10000000");
  EXPECT_EQ(game.Ok({{"cmd", "game"}})["run"]["frame"], 0) << "a refused record leaves the run it found alone";
  const Json played = game.Ok({{"cmd", "replay"}, {"record", record}});
  // Its first frame, ten more, and the one that loaded the next run.
  EXPECT_EQ(played["frames"], 12);
  EXPECT_EQ(played["ended"], false);
}

}  // namespace
