// The speed of a run: start speed, checkpoint speed-ups, constant speed, track-mode hits.

#include "content/WorldDifficulty.h"
#include "support/RunFixture.h"

namespace {

// Checks how a run's speed develops, in endless mode and in track races. The endless tests raise
// the score through the run rules, which take a checkpoint at every 20 points in their next tick,
// and then read the track's speed. The race tests prepare a race before loading the run, because
// the track takes its start speed and finish score from it, and then move the track by hand or let
// whole frames run to the finish.
struct ScoreForSpeed {
  int speed;
  int score;
};

class EndlessScoreForSpeedTest : public RunTest, public ::testing::WithParamInterface<ScoreForSpeed> {};

TEST_P(EndlessScoreForSpeedTest, FromTheDefaultStartSpeed) {
  EXPECT_EQ(ObjectSpawner::GetEndlessScoreNeededForSpeed(nullptr, GetParam().speed), GetParam().score);
}

// A speed needs the score of the first checkpoint that reaches or passes it. Checkpoint 1 jumps
// from 15 to 17, so 16 and 17 both need 20; checkpoint 3 gives 21, so 20 needs 60; checkpoint 17
// gives 40, hence 17 × 20 = 340.
INSTANTIATE_TEST_SUITE_P(Worked, EndlessScoreForSpeedTest,
                         ::testing::Values(ScoreForSpeed{15, 0}, ScoreForSpeed{16, 20}, ScoreForSpeed{17, 20},
                                           ScoreForSpeed{20, 60}, ScoreForSpeed{30, 160}, ScoreForSpeed{40, 340},
                                           ScoreForSpeed{50, 900}));

TEST_F(RunTest, EndlessStartSpeedIsNeverBelowFifteen) {
  EXPECT_EQ(ObjectSpawner::GetEndlessStartSpeed(nullptr), 15);
  const World& easy = World::GetWorld(NORMAL_WORLD);
  // The minimum has to lie below 15 here, or the next check would not show the lower bound at
  // work.
  ASSERT_LT(easy.difficulty->MinSpeed, 15);
  EXPECT_EQ(ObjectSpawner::GetEndlessStartSpeed(&easy), 15);
  const World* fast = nullptr;
  for (const World* world : World::GetWorlds()) {
    if (world->difficulty->MinSpeed > 15) fast = world;
  }
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(ObjectSpawner::GetEndlessStartSpeed(fast), fast->difficulty->MinSpeed);
  // A speed the run already starts with needs no points.
  EXPECT_EQ(ObjectSpawner::GetEndlessScoreNeededForSpeed(fast, fast->difficulty->MinSpeed), 0);
}

TEST_F(RunTest, EndlessCheckpointsRaiseTheSpeedAsWorkedOut) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 15.0f);
  // Speed after checkpoint c, from the worked progression of an endless run.
  const std::map<int, float> expected = {{1, 17},  {2, 19},  {3, 21},  {4, 23},  {5, 25},  {6, 27},
                                         {7, 29},  {8, 31},  {9, 32},  {17, 40}, {18, 41}, {20, 41},
                                         {21, 42}, {45, 50}, {47, 50}, {48, 51}, {51, 51}, {52, 52}};
  // Every checkpoint is visited, though the table lists only some, because the gains add up: 2
  // each up to 31 at checkpoint 8, then on average 1 up to 40 at checkpoint 17, and later some
  // checkpoints add nothing, as 20 does.
  for (int checkpoint = 1; checkpoint <= 52; ++checkpoint) {
    ScoreTo(checkpoint * CheckpointHandler::SCORE_PER_CHECKPOINT);
    ASSERT_EQ(Rules().GetReachedCheckpointIndex(), checkpoint);
    if (auto it = expected.find(checkpoint); it != expected.end()) {
      EXPECT_FLOAT_EQ(spawner.moveSpeed, it->second) << "after checkpoint " << checkpoint;
    }
  }
}

TEST_F(RunTest, NineteenPointsGiveNoCheckpoint) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  ScoreTo(19);
  EXPECT_EQ(Rules().GetReachedCheckpointIndex(), 0);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 15.0f);
  // Pickups are planned when a checkpoint is taken, so before the first one the plan is empty.
  EXPECT_TRUE(spawner.GetPickups().empty());
  ScoreTo(20);
  EXPECT_EQ(Rules().GetReachedCheckpointIndex(), 1);
}

TEST_F(RunTest, ConstantSpeedStopsTheEndlessSpeedUps) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  spawner.moveSpeed = 40.0f;
  spawner.constantMoveSpeed = 40.0f;
  // Without the constant speed, six checkpoints would lift a default run from 15 to 27.
  for (int checkpoint = 1; checkpoint <= 6; ++checkpoint) ScoreTo(checkpoint * 20);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 40.0f);
}

// Loads a race with the prize manager in place first, so the track finds its race when it starts.
class TrackModeSpeedTest : public RunTest {
 protected:
  // The first difficulty has opponents from 8 to 20: at race difficulty 0.5 the fastest runs at
  // 14, the player's race speed is 18 and the race finishes at a score of 98.
  ObjectSpawner& LoadRace() {
    PrepareRace(NORMAL_WORLD, 0.5f);
    return LoadHeldRun(NORMAL_WORLD, false);
  }
};

TEST_F(TrackModeSpeedTest, RaceStartsAtTheRaceSpeedWithoutLifePickups) {
  const WorldDifficulty& mode = *World::GetWorld(NORMAL_WORLD).difficulty;
  // The two bounds give the fastest opponent at difficulty 0.5: 8 + 0.5 × (20 - 8) = 14.
  ASSERT_EQ(mode.MinSpeed, 8);
  ASSERT_EQ(mode.MaxSpeed, 20);
  ObjectSpawner& spawner = LoadRace();
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 18.0f);
  EXPECT_EQ(PrizeManager::Get()->GetRaceFinishScore(), 98);
  EXPECT_EQ(spawner.livesToSpawnPerCheckpoint, 0);
  ScoreTo(20);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 18.0f);  // no speed-up in track mode
  ASSERT_EQ(spawner.GetPickups().size(), 1u);  // checkpoint 1: one coin, no life
  EXPECT_FALSE(spawner.GetPickups()[0].isLife);
}

TEST_F(TrackModeSpeedTest, HitsHalveTheSpeedAndPassingRowsPullItBack) {
  ObjectSpawner& spawner = LoadRace();
  spawner.DecreaseSpeedOnHit();
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 9.0f);
  // Half of 1.5 is 0.75, which the lower limit of 1 replaces, so repeated hits cannot bring the
  // track to a halt.
  spawner.moveSpeed = 1.5f;
  spawner.DecreaseSpeedOnHit();
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 1.0f);

  // From half speed the first passed row adds R / (R / 2) = 2, and the speed never passes R.
  spawner.moveSpeed = 9.0f;
  // In the free lane the row is passed without a hit, which would halve the speed.
  Car().currentCarOffset = spawner.GetWave(0).currentFreePathIndex;
  // Distance that brings the first row to z = -10.25, where it has been counted; dividing it by
  // the speed gives the time for one step.
  const float toRemoval = spawner.GetWave(0).GetWaveZPosition() + 10.25f;
  const float speedBefore = spawner.moveSpeed;
  spawner.MovementStep(toRemoval / speedBefore);
  ASSERT_EQ(Rules().GetScore(), 1);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 11.0f);
  spawner.moveSpeed = 17.5f;
  // Rows stand 10 apart, so the second row goes from -0.25 to -10.25. By the rule above 17.5 would
  // gain 18 / 17.5, about 1.03, and the cap cuts the result to 18.
  spawner.MovementStep(10.0f / spawner.moveSpeed);
  ASSERT_EQ(Rules().GetScore(), 2);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 18.0f);
}

TEST_F(TrackModeSpeedTest, AnObstacleHitCostsSpeedNotLives) {
  ObjectSpawner& spawner = LoadRace();
  const int lives = Rules().GetLives();
  Rules().OnObstacleHit();
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 9.0f);
  EXPECT_EQ(Rules().GetLives(), lives);
}

TEST_F(TrackModeSpeedTest, RaceStopsSpawningAtTheFinishScoreAndEndsThere) {
  ObjectSpawner& spawner = LoadRace();
  const int finish = PrizeManager::Get()->GetRaceFinishScore();
  spawner.gamePaused = false;
  int highestWaveIndex = 0;
  bool sawEmptySlot = false;
  // The frame limit ends the loop if the race never finishes. Inside it the track is fetched anew
  // each frame, because leaving the run scene may take the track with it and the reference from
  // the start must not be used then.
  for (int frame = 0; frame < 20000 && SceneManager::GetActiveSceneIndex() == RUN_SCENE_INDEX; ++frame) {
    // Stay on the free lane so that the race keeps its speed.
    if (ObjectSpawner* track = ObjectSpawner::Get()) {
      for (Wave* row : LiveRows(*track)) highestWaveIndex = std::max(highestWaveIndex, row->GetWaveIndex());
      // Fewer rows than slots means that cleared slots are no longer refilled near the finish.
      sawEmptySlot = sawEmptySlot || track->GetWavesOnScreen() < ObjectSpawner::ROAD_ROWS;
      if (Wave* next = track->GetClosestNextWave(-0.5f)) Car().currentCarOffset = next->currentFreePathIndex;
    }
    RunFrames(1, 0.05f);
  }
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 0) << "the run ends at the finish";
  // With a finish at 98 the last row has index 97, since passing rows 0 to 97 gives exactly 98
  // points.
  EXPECT_EQ(highestWaveIndex, finish - 1) << "rows 0 to finish - 1 are spawned, no more";
  EXPECT_TRUE(sawEmptySlot);
  EXPECT_NEAR(PrizeManager::Get()->PercentageOfPreviousRaceCompleted, 1.0f, 1e-6f);
}

}  // namespace
