// The sliding obstacle of tracks with moving obstacles: rest, rise, slide, land, and back again.
#include <gtest/gtest.h>

#include <cmath>

#include "track/ObstacleMoveAnimation.h"
#include "track/RoadObject.h"
#include "support/RunFixture.h"

namespace {

// Drives one obstacle of a real run through its slide cycle and checks lane, position and free
// path at chosen moments. SetUp loads a held moving-obstacle track and picks the first live row
// that has such an obstacle, and the tests then share that row, obstacle and animation. Time only
// runs forward: AdvanceTo steps frames to a share of the current cycle, so a test visits its
// moments in rising order. Since the held track clears no rows, the raw pointers stay usable
// throughout a test.
class SlidingObstacleTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    spawner = &LoadHeldRun(MOVING_OBSTACLES_WORLD, true);
    for (Wave* wave : LiveRows(*spawner)) {
      if (!wave->HasMoveableObject()) continue;
      for (RoadObject& object : wave->GetWaveObjects()) {
        // A target lane of -1 marks an object that stays in its lane.
        if (object.canMoveToColumnIndex < 0) continue;
        row = wave;
        obstacle = &object;
        animation = object.GetTransformWrapper()->GetObstacleMoveAnimation();
      }
      if (row) break;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with null
    // pointers.
    ASSERT_NE(animation, nullptr) << "a moving-obstacle track always chooses some obstacle among the first rows";
    ASSERT_TRUE(animation->IsAnimating());
    spawnLane = obstacle->originalColumnIndex;
    freeLane = obstacle->canMoveToColumnIndex;
    ASSERT_EQ(std::abs(spawnLane - freeLane), 1);
    ASSERT_EQ(row->currentFreePathIndex, freeLane);
    // DURATION is divided by the track speed to give seconds, so a faster track has a shorter
    // cycle.
    cycle = ObstacleMoveAnimation::DURATION / spawner->moveSpeed;
  }

  // Advances frame time to a share of the current cycle (the track stays held; the slide runs
  // on frame time all the same).
  void AdvanceTo(float share) {
    // Stops less than one STEP short of the target and does nothing if the cycle is already past
    // it.
    const float target = share * cycle;
    while (animation->GetAnimationProgress() + STEP <= target) RunFrames(1, STEP);
  }
  float X() const { return animation->GetTransform().GetLocalPosition().x; }
  float Y() const { return animation->GetTransform().GetLocalPosition().y; }
  float LaneX(int lane) const { return spawner->GetOffset(lane, ObjectSpawner::X_AXIS); }

  static constexpr float STEP = 1.0f / 240.0f;
  ObjectSpawner* spawner = nullptr;
  Wave* row = nullptr;
  RoadObject* obstacle = nullptr;
  ObstacleMoveAnimation* animation = nullptr;
  int spawnLane = -1;
  int freeLane = -1;
  float cycle = 0.0f;
};

TEST_F(SlidingObstacleTest, ACycleRestsRisesSlidesInTheAirAndLandsInTheFreeLane) {
  const float restY = Y();
  AdvanceTo(0.65f);
  EXPECT_EQ(obstacle->GetCurrentColumnIndex(), spawnLane);
  EXPECT_FLOAT_EQ(X(), LaneX(spawnLane));
  EXPECT_FLOAT_EQ(Y(), restY);

  AdvanceTo(0.75f);
  EXPECT_GT(Y(), restY) << "rising";
  EXPECT_EQ(obstacle->GetCurrentColumnIndex(), spawnLane);

  AdvanceTo(0.85f);
  EXPECT_EQ(obstacle->GetCurrentColumnIndex(), -1) << "in the air it cannot be hit";
  EXPECT_EQ(row->currentFreePathIndex, freeLane);
  EXPECT_NEAR(Y(), restY + ObstacleMoveAnimation::Y_DIST_HIGH, 1e-4);
  // Share of the way across, positive for either direction: from x = -2 to 0, standing at -1 gives
  // 0.5, and so does standing at 1 on the way from 2 to 0.
  const float between = (X() - LaneX(spawnLane)) / (LaneX(freeLane) - LaneX(spawnLane));
  EXPECT_GT(between, 0.0f);
  EXPECT_LT(between, 1.0f);

  AdvanceTo(0.95f);
  EXPECT_EQ(obstacle->GetCurrentColumnIndex(), freeLane) << "landed in the lane it slid into";
  EXPECT_EQ(row->currentFreePathIndex, spawnLane) << "the free path is the lane it left";
  EXPECT_FLOAT_EQ(X(), LaneX(freeLane));

  // The next cycle goes back: after it, both stand where they started.
  RunFrames(static_cast<int>(0.1f * cycle / STEP) + 2, STEP);
  // About 0.1 of a cycle was run from 0.95, so the second cycle is now some 0.05 old and AdvanceTo
  // measures from its start.
  ASSERT_TRUE(animation->IsAnimating());
  EXPECT_NE(animation->IsAnimatingLeft(), spawnLane > freeLane) << "the second slide goes the other way";
  AdvanceTo(0.999f);
  EXPECT_EQ(obstacle->GetCurrentColumnIndex(), spawnLane);
  EXPECT_EQ(row->currentFreePathIndex, freeLane);
  EXPECT_FLOAT_EQ(X(), LaneX(spawnLane));
  EXPECT_NEAR(Y(), restY, 0.02f) << "all but down";
}

TEST_F(SlidingObstacleTest, ARowWhoseObstacleIsInTheAirHitsNeitherOfItsLanes) {
  AdvanceTo(0.85f);
  ASSERT_EQ(obstacle->GetCurrentColumnIndex(), -1);
  const int lives = Rules().GetLives();
  // The row's other obstacles may stand beside; only the sliding one is tested here.
  int hitsBefore = 0;
  // Summing the collision flags before and after isolates what this one pass adds.
  for (const RoadObject& object : row->GetWaveObjects()) hitsBefore += object.GetTransformWrapper()->GetObjectCollisionHandler()->DidCollide();
  row->OnCarPassesWave(freeLane);
  EXPECT_EQ(Rules().GetLives(), lives);
  int hitsAfter = 0;
  for (const RoadObject& object : row->GetWaveObjects()) hitsAfter += object.GetTransformWrapper()->GetObjectCollisionHandler()->DidCollide();
  EXPECT_EQ(hitsAfter, hitsBefore);
}

TEST_F(SlidingObstacleTest, ALongFrameReachesTheSlideButNotTheLandingInOneStep) {
  // This single frame goes beyond the point where landing is due. The rise is still completed on
  // the way, which sets the lane to -1, while the landing waits for the next frame.
  RunFrames(1, 0.97f * cycle);
  EXPECT_EQ(animation->GetPreviousStage(), ObstacleMoveAnimation::SIDE_MOVING);
  EXPECT_EQ(obstacle->GetCurrentColumnIndex(), -1);
  RunFrames(1, STEP);
  EXPECT_EQ(animation->GetPreviousStage(), ObstacleMoveAnimation::GOING_DOWN);
  EXPECT_EQ(obstacle->GetCurrentColumnIndex(), freeLane);
}

TEST_F(SlidingObstacleTest, ASpeedChangeKeepsTheCycleLengthAndTheNextCycleUsesIt) {
  const float firstCycle = animation->GetDuration();
  spawner->moveSpeed *= 2.0f;
  AdvanceTo(0.5f);
  EXPECT_FLOAT_EQ(animation->GetDuration(), firstCycle);
  // Goes to about 1.1 first cycles, which is 0.2 of the halved second one, so the duration read
  // next belongs to the second cycle.
  RunFrames(static_cast<int>(0.6f * firstCycle / STEP) + 2, STEP);
  EXPECT_NEAR(animation->GetDuration(), firstCycle / 2.0f, 1e-5);
}

}  // namespace
