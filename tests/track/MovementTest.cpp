// Moving the rows: the car test at z 0, removal below -10, replacement rows, scoring, hits, and
// frames that carry the rows further than a row spacing.

#include <cmath>

#include "platform/RigidBody.h"
#include "platform/Time.h"
#include "support/RunFixture.h"

namespace {

// Any lane of the row that holds an obstacle, or -1.
int ObstacleLane(const Wave& row) {
  for (const RoadObject& object : row.GetWaveObjects()) {
    if (object.IsObstacle()) return object.GetCurrentColumnIndex();
  }
  return -1;
}

TEST_F(RunTest, RowIsTestedOnlyBelowZeroAndRemovedOnlyBelowMinusTen) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  Rules().SetLives(100);
  spawner.moveSpeed = 10.0f;
  spawner.MovementStep(4.0f);  // four passes of 10: slot 0 at 0.5
  spawner.moveSpeed = 0.5f;
  spawner.MovementStep(1.0f);
  Wave& first = spawner.GetWave(0);
  ASSERT_EQ(first.GetWaveZPosition(), 0.0f);
  EXPECT_FALSE(first.PassedCar());
  spawner.moveSpeed = 10.0f;
  spawner.MovementStep(1.0f);
  ASSERT_EQ(first.GetWaveZPosition(), -10.0f);
  EXPECT_TRUE(first.PassedCar());
  EXPECT_EQ(Rules().GetScore(), 0);
  EXPECT_EQ(&spawner.GetWave(0), &first);

  const float lastZ = spawner.GetWave(10).GetWaveZPosition();
  spawner.moveSpeed = 0.25f;
  spawner.MovementStep(1.0f);
  EXPECT_EQ(Rules().GetScore(), 1);
  EXPECT_EQ(Rules().GetWaveIndex(), 12);
  EXPECT_EQ(spawner.GetWavesOnScreen(), ObjectSpawner::ROAD_ROWS);
  // The retired slot became the new far row, 10 beyond the previous far row.
  EXPECT_EQ(&spawner.GetWave(10), &first);
  EXPECT_FALSE(first.IsMarkedAsDestroyed());
  EXPECT_EQ(first.GetWaveIndex(), 11);
  EXPECT_FLOAT_EQ(first.GetWaveZPosition(), lastZ - 0.25f + 10.0f);
}

TEST_F(RunTest, FramesMoveTheRowsBySpeedTimesFrameTimeUnlessHeld) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  const float start = spawner.GetWave(0).GetWaveZPosition();
  spawner.gamePaused = false;
  RunFrames(30);
  EXPECT_NEAR(spawner.GetWave(0).GetWaveZPosition(), start - 15.0f * 30 * FRAME, 1e-3f);
  EXPECT_NEAR(spawner.GetDistanceTravelled(), 15.0f * 30 * FRAME, 1e-3f);

  const float heldAt = spawner.GetWave(0).GetWaveZPosition();
  spawner.gamePaused = true;
  RunFrames(10);
  EXPECT_EQ(spawner.GetWave(0).GetWaveZPosition(), heldAt);
  spawner.gamePaused = false;
  Time::SetTimeScale(0.0f);
  RunFrames(10);
  EXPECT_EQ(spawner.GetWave(0).GetWaveZPosition(), heldAt);
  Time::SetTimeScale(1.0f);
}

TEST_F(RunTest, TheCarInTheFreeLaneMissesEverythingAndStillScores) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  Wave& first = spawner.GetWave(0);
  Car().currentCarOffset = first.currentFreePathIndex;
  spawner.moveSpeed = 1.0f;
  spawner.MovementStep(40.75f);
  ASSERT_TRUE(first.PassedCar());
  EXPECT_EQ(Rules().GetLives(), 1);
  EXPECT_EQ(Rules().GetObstaclesHitSinceLastCheckpoint(), 0);
  for (const RoadObject& object : first.GetWaveObjects()) EXPECT_FALSE(object.GetTransformWrapper()->GetObjectCollisionHandler()->DidCollide());
  Car().currentCarOffset = spawner.GetWave(1).currentFreePathIndex;
  spawner.MovementStep(10.0f);
  EXPECT_EQ(Rules().GetScore(), 1);
}

TEST_F(RunTest, AHitObstacleFliesOffAndIsStoppedWhenItsRowIsCleared) {
  ObjectSpawner& spawner = LoadHeldRun(KEEP_MOVING_WORLD, true);  // every lane but the free one is blocked
  Rules().SetLives(5);
  Wave& first = spawner.GetWave(0);
  const int lane = ObstacleLane(first);
  ASSERT_NE(lane, -1);
  Car().currentCarOffset = lane;
  const RoadObject* hit = nullptr;
  for (const RoadObject& object : first.GetWaveObjects()) {
    if (object.GetCurrentColumnIndex() == lane) hit = &object;
  }
  const std::shared_ptr<TransformWrapper> wrapper = hit->GetTransformWrapper();
  spawner.moveSpeed = 1.0f;
  spawner.MovementStep(40.75f);
  ObjectCollisionHandler* handler = wrapper->GetObjectCollisionHandler();
  ASSERT_TRUE(handler->DidCollide());
  EXPECT_EQ(Rules().GetLives(), 4);
  EXPECT_EQ(Rules().GetObstaclesHitSinceLastCheckpoint(), 1);
  RigidBody* body = wrapper->GetSceneObject().GetComponent<RigidBody>();
  EXPECT_GT(glm::length(body->GetVelocity()), 10.0f);
  EXPECT_TRUE(wrapper->GetSceneObject().IsActiveSelf());
  // The row no longer carries it: its z is left to physics.
  RunFrames(5);
  const float flyingZ = wrapper->GetTransform().GetLocalPosition().z;
  spawner.MovementStep(1.0f);
  EXPECT_EQ(wrapper->GetTransform().GetLocalPosition().z, flyingZ);

  Car().currentCarOffset = spawner.GetWave(1).currentFreePathIndex;
  spawner.MovementStep(9.0f);
  ASSERT_EQ(Rules().GetScore(), 1);
  EXPECT_FALSE(handler->DidCollide());
  EXPECT_EQ(body->GetVelocity(), Vec3(0.0f));
  // Back in the pool, or already reused (last in, first out) by the replacement row far ahead.
  const bool pooled = !wrapper->GetSceneObject().IsActiveSelf();
  const bool reused = wrapper->GetTransform().GetLocalPosition().z > 90.0f;
  EXPECT_TRUE(pooled || reused);
  if (reused) {
    EXPECT_TRUE(wrapper->GetSceneObject().IsActiveSelf());
  }
}

TEST_F(RunTest, ClosestWaveAheadIsTheFirstSlotBeyondTheGivenZ) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  EXPECT_EQ(spawner.GetClosestNextWave(0.0f), &spawner.GetWave(0));
  EXPECT_EQ(spawner.GetNextClosestPathIndex(0.0f, -7), spawner.GetWave(0).currentFreePathIndex);
  EXPECT_EQ(spawner.GetClosestNextWave(40.5f), &spawner.GetWave(1));
  EXPECT_EQ(spawner.GetClosestNextWave(140.5f), nullptr);
  EXPECT_EQ(spawner.GetNextClosestPathIndex(140.5f, -7), -7);
}

// What a run looks like after moving some distance: enough to tell two runs apart.
struct RunPrint {
  int score, waveIndex, lives, hits, wavesOnScreen;
  std::vector<float> z;
  std::vector<int> free;
  std::vector<std::vector<int>> lanes;
};

RunPrint Print(const ObjectSpawner& spawner) {
  RunPrint print{CheckpointHandler::Get()->GetScore(), CheckpointHandler::Get()->GetWaveIndex(),
                 CheckpointHandler::Get()->GetLives(), CheckpointHandler::Get()->GetObstaclesHitSinceLastCheckpoint(),
                 spawner.GetWavesOnScreen(), {}, {}, {}};
  for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
    const Wave& wave = spawner.GetWave(slot);
    print.z.push_back(wave.GetWaveZPosition());
    print.free.push_back(wave.currentFreePathIndex);
    std::vector<int> lanes;
    for (const RoadObject& object : wave.GetWaveObjects()) lanes.push_back(object.GetCurrentColumnIndex());
    print.lanes.push_back(lanes);
  }
  return print;
}

class LongFrameTest : public RunTest, public ::testing::WithParamInterface<float> {
 protected:
  // A 4-lane run with every lane but the free one blocked and the car held in lane 0, moved by
  // distance either in one frame or in frames of half a unit.
  RunPrint Drive(float distance, bool oneFrame) {
    ObjectSpawner& spawner = LoadHeldRun(KEEP_MOVING_WORLD, true);
    Rules().SetLives(1000);
    Car().currentCarOffset = 0;
    spawner.gamePaused = false;
    const float speed = spawner.moveSpeed;
    if (oneFrame) {
      RunFrames(1, distance / speed);
    } else {
      const int frames = static_cast<int>(std::lround(distance / 0.5f));
      RunFrames(frames, 0.5f / speed);
    }
    // A row that reached the car in the pass that removed the row before it is tested in the
    // next pass, as in any frame: one still frame lets both runs catch up.
    spawner.moveSpeed = 0.0f;
    RunFrames(1);
    return Print(spawner);
  }
};

TEST_P(LongFrameTest, OneLongFrameLosesNoRowAndScoresNoneTwice) {
  const float distance = GetParam();
  const RunPrint stepped = Drive(distance, false);
  Relaunch();
  const RunPrint jumped = Drive(distance, true);

  // Rows start at 40.5 + 10k; a row is gone once 40.5 + 10k - distance < -10.
  const int removed = std::max(0, static_cast<int>(std::ceil((distance - 50.5f) / 10.0f)));
  EXPECT_EQ(jumped.score, removed);
  EXPECT_EQ(jumped.waveIndex, ObjectSpawner::ROAD_ROWS + removed);
  EXPECT_EQ(jumped.wavesOnScreen, ObjectSpawner::ROAD_ROWS);
  for (int slot = 1; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
    EXPECT_NEAR(jumped.z[slot], jumped.z[slot - 1] + 10.0f, 1e-3f) << "slot " << slot;
  }
  EXPECT_GE(jumped.z[0], -10.0f);
  // The same draws in the same order: the long frame plays exactly like short ones, every row
  // tested against the car before it left.
  EXPECT_EQ(jumped.score, stepped.score);
  EXPECT_EQ(jumped.hits, stepped.hits);
  EXPECT_EQ(jumped.lives, stepped.lives);
  EXPECT_EQ(jumped.free, stepped.free);
  EXPECT_EQ(jumped.lanes, stepped.lanes);
  for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) EXPECT_NEAR(jumped.z[slot], stepped.z[slot], 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Distances, LongFrameTest, ::testing::Values(25.0f, 65.0f, 100.0f, 200.0f));

}  // namespace
