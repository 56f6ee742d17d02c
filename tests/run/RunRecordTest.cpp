// A run's record: written and read back exactly (the frame steps to the last bit, or a replay
// would drift), the pace a ghost keeps from its sampled distances, and which run is the better
// best run of its mode.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ContentFixture.h"
#include "run/RunRecord.h"

namespace {

// A record names its world: the table of worlds reads the store.
class RunRecordTest : public ContentTest {
 protected:
  // A finished or unfinished race that differs from another only in how it ended, its score and
  // its time, so a comparison can rest on nothing else.
  static RunRecord Race(RunRecord::End end, int score, float time) {
    RunRecord record;
    record.world = 7;
    record.endless = false;
    record.race = RunRecord::Race{174, 24.5f, std::vector<float>(11, 20.0f)};
    record.outcome.end = end;
    record.outcome.score = score;
    record.outcome.time = time;
    return record;
  }
};

TEST_F(RunRecordTest, AWrittenRecordReadsBackTheSameToTheLastBitOfEveryFloat) {
  RunRecord record;
  // The largest 32-bit unsigned value, which a signed integer or a float on the way would not
  // keep.
  record.seed = 4294967295u;
  record.world = 8;
  record.endless = false;
  record.race = RunRecord::Race{174, 24.571428f, {24.571428f, 22.571428f, 20.571428f, 19.071428f, 18.571428f, 18.071428f,
                                                   17.571428f, 17.071428f, 16.571428f, 16.071428f, 15.571428f}};
  // Frame steps as a clock measures them: no two alike, none a short decimal.
  for (int i = 0; i < 50; ++i) record.frameSteps.push_back(1.0f / 60.0f + std::sin(static_cast<float>(i)) * 1.3e-4f);
  // Twenty equal steps in a row, to be written as a single entry with a count. With the fifty
  // above they make 70 frames, numbered 0 to 69.
  record.frameSteps.insert(record.frameSteps.end(), 20, 1.0f / 60.0f);
  record.laneChanges = {{3, 0.1f + 0.2f, -1, 1}, {40, 123.456789f, 1, 2}};
  record.actions = {{10, RunRecord::Action::PAUSE_KEY, 0}, {20, RunRecord::Action::LIVES, 5}, {70, RunRecord::Action::GIVE_UP, 0}};
  record.progress = {3.75f, 7.4999971f, 1.0f / 3.0f};
  record.outcome = {RunRecord::End::FINISHED, 174, 7, 1, 3, 1.0f, 1740.3333f, 62.1f, 174, "c0c99a1d9d794c3a", false};

  const Json written = record.ToJson();
  // Goes through text and not just the JSON object, so the printing and parsing of the numbers are
  // tested too.
  const RunRecord read = RunRecord::FromJson(Json::parse(written.dump()));
  EXPECT_EQ(read.ToJson(), written);
  // Stops here if the counts differ, because the loop reads both lists by the same index.
  ASSERT_EQ(read.frameSteps.size(), record.frameSteps.size());
  for (std::size_t i = 0; i < read.frameSteps.size(); ++i) EXPECT_EQ(read.frameSteps[i], record.frameSteps[i]) << "frame " << i;
  EXPECT_EQ(read.laneChanges[0].distance, 0.1f + 0.2f);
  EXPECT_EQ(read.race->opponentSpeeds, record.race->opponentSpeeds);
  // Fifty single steps and one entry for the twenty equal ones make 51; the last entry holds the
  // step and its count.
  EXPECT_EQ(written["steps"].size(), 51u) << "the twenty frames at one step are one entry";
  EXPECT_EQ(written["steps"][50][1], 20);
  EXPECT_EQ(written["steps"][50][0].dump(), "0.016666668") << "the shortest decimal of the float";
  // The last action is at frame 70, one past the recorded steps, so frames 0 to 70 are played, 71
  // in all. That extra frame needs a step as well and gets 1/60 of a second.
  EXPECT_EQ(read.FramesToPlay(), 71) << "the action after the last frame plays in one more";
  EXPECT_EQ(read.StepOfFrame(70), 1.0f / 60.0f);
}

struct PaceCase {
  float trackTime;
  float distance;
};

// Between two samples the distance is read off a straight line. At 0.625 seconds, halfway from 8
// to 16, it is 12. The last stretch runs from the sample at 0.75 to the run's own end at 0.85, so
// at 0.8 it is halfway from 16 to 20, which is 18. Before the start it is 0, and after the end it
// stays at 20.
TEST_F(RunRecordTest, TheGhostKeepsThePaceOfTheSampledDistancesAndStaysWhereTheRunEnded) {
  RunRecord record;
  record.progress = {4.0f, 8.0f, 16.0f};  // at 0.25, 0.5 and 0.75 seconds
  record.outcome.time = 0.85f;
  record.outcome.distance = 20.0f;
  for (const PaceCase& c : {PaceCase{-1.0f, 0.0f}, PaceCase{0.0f, 0.0f}, PaceCase{0.125f, 2.0f}, PaceCase{0.25f, 4.0f},
                            PaceCase{0.625f, 12.0f}, PaceCase{0.8f, 18.0f}, PaceCase{0.85f, 20.0f}, PaceCase{30.0f, 20.0f}}) {
    EXPECT_NEAR(record.DistanceAt(c.trackTime), c.distance, 1e-4f) << "at " << c.trackTime << " s";
  }
}

// World and seed follow from the date, so a record that names a date is accepted only if both
// agree with it.
TEST_F(RunRecordTest, ADailyRunIsARecordOfItsDaysWorldAndSeedWithABestRunSlotPerDate) {
  RunRecord record;
  record.daily = "2027-01-02";
  record.world = 0;
  record.seed = 2393340689u;
  record.frameSteps = {1.0f / 60.0f};
  const Json written = record.ToJson();
  EXPECT_EQ(written["daily"], "2027-01-02");
  const RunRecord read = RunRecord::FromJson(written);
  EXPECT_EQ(read.daily, record.daily);
  EXPECT_EQ(read.ModeKey(), "daily_2027-01-02");

  Json older = written;
  // The date is optional when reading. Without it the same run counts for the best run of its
  // world and mode.
  older.erase("daily");
  EXPECT_FALSE(RunRecord::FromJson(older).daily.has_value()) << "a record made before daily runs";
  EXPECT_EQ(RunRecord::FromJson(older).ModeKey(), "world_0_endless");

  // Each row spoils one field and gives the exact message expected, which names the field and,
  // where the date fixes it, the right value.
  const struct {
    const char* field;
    Json value;
    const char* error;
  } wrong[] = {
      {"/daily", "2027-02-30", "field 'daily' must be a date written as 2027-01-02"},
      {"/daily", 20270102, "field 'daily' must be a string"},
      {"/world", 1, "field 'world' must be 0, the world of the daily run of 2027-01-02"},
      {"/world", nullptr, "field 'world' must be 0, the world of the daily run of 2027-01-02"},
      {"/seed", 7, "field 'seed' must be 2393340689, the seed of the daily run of 2027-01-02"},
      {"/endless", false, "field 'endless' must be true for a daily run"},
  };
  for (const auto& w : wrong) {
    // A fresh copy for each row, so a single field is wrong at a time and the message can only be
    // about that one.
    Json changed = written;
    changed[Json::json_pointer(w.field)] = w.value;
    try {
      RunRecord::FromJson(changed);
      // Reached only if the spoiled record was read without an error.
      ADD_FAILURE() << w.field << " read";
    } catch (const RunRecord::Invalid& invalid) {
      EXPECT_EQ(std::string(invalid.what()), w.error);
    }
  }
}

// A run, the best run kept so far, and whether the first takes the place of the second.
struct BestCase {
  const char* what;
  RunRecord::End end;
  int score;
  float time;
  RunRecord::End bestEnd;
  int bestScore;
  float bestTime;
  bool beats;
};

// The end is compared first: finished beats unfinished whatever the score and time. Between two
// finishes the shorter time wins. Between two unfinished races the higher score wins and time does
// not count: 120 in 80 seconds beats 100 in 10.
TEST_F(RunRecordTest, ARaceIsBetterFinishedThenFasterAndOtherwiseFurther) {
  using End = RunRecord::End;
  const BestCase cases[] = {
      {"a finish beats a race ended before", End::FINISHED, 174, 90.0f, End::ENDED, 150, 40.0f, true},
      {"a race ended before never beats a finish", End::ENDED, 174, 20.0f, End::FINISHED, 174, 90.0f, false},
      {"the faster finish", End::FINISHED, 174, 61.5f, End::FINISHED, 174, 62.0f, true},
      {"the slower finish", End::FINISHED, 174, 62.5f, End::FINISHED, 174, 62.0f, false},
      {"an equal finish keeps the one kept", End::FINISHED, 174, 62.0f, End::FINISHED, 174, 62.0f, false},
      {"of two races not finished the further", End::ENDED, 120, 80.0f, End::ENDED, 100, 10.0f, true},
  };
  for (const BestCase& c : cases) {
    EXPECT_EQ(Race(c.end, c.score, c.time).Beats(Race(c.bestEnd, c.bestScore, c.bestTime)), c.beats) << c.what;
  }
  RunRecord endless;
  endless.outcome = {End::OUT_OF_LIVES, 57, 0, 0, 0, 0.0f, 600.0f, 30.0f, 68, "", false};
  // A copy that differs in nothing but the score set below, so the score alone decides: 57 beats
  // 56, and 57 against 57 leaves the kept run in place.
  RunRecord kept = endless;
  kept.outcome.score = 56;
  EXPECT_TRUE(endless.Beats(kept));
  kept.outcome.score = 57;
  EXPECT_FALSE(endless.Beats(kept)) << "an endless run must score more than the one kept";
}

}  // namespace
