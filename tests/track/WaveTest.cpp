// Rows and road objects on a fixture: the car test, pickups, clearing a row, and the choice of
// the obstacle that slides on tracks with moving obstacles.

#include "content/CoinsManager.h"
#include "platform/RigidBody.h"
#include "track/ObstacleMoveAnimation.h"
#include "support/RunFixture.h"

namespace {

// Builds rows by hand from the pools of a loaded run and checks how a row treats the passing car,
// its own clearing and its sliding obstacle. Row creates a row, links it to the one before, fills
// it and places it. The obstacle that slides is chosen for a row when its successor is linked, so
// tests create rows in track order and look at a row only after making the next. Lives, score and
// coins are read from the real run rules and coin store.
class WaveTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    spawner = &LoadHeldRun(MOVING_OBSTACLES_WORLD, true);
    // A known number of lives lets the tests expect 9 after a hit and 11 after a life pickup.
    Rules().SetLives(10);
  }

  // A row of the run's own clones, outside the track's slots: obstacles in the given lanes and
  // an optional pickup.
  Wave& Row(int waveIndex, int free, Wave* previous, std::vector<int> obstacleLanes, int pickupLane = -1,
            bool life = true) {
    // Each row has its own allocation, so references held by tests and the links between rows stay
    // valid while the vector grows.
    rows.push_back(std::make_unique<Wave>(16));
    Wave& row = *rows.back();
    // Linking to the previous row lets that row choose its moving obstacle. It must hold all its
    // objects by then, whereas this row's objects are added only afterwards and play no part in
    // that choice.
    row.InitWave(waveIndex, free, previous);
    for (int lane : obstacleLanes) Add(row, spawner->GetObstaclePool(), lane);
    if (pickupLane >= 0) Add(row, life ? spawner->GetPointPool() : spawner->GetCoinPool(), pickupLane);
    // Add leaves objects at z = 0, so the row is placed last to carry them along; row 1 goes to
    // 510.
    row.SetWaveZPosition(500.0f + 10.0f * waveIndex);
    return row;
  }

  // Takes a clone from the pool, sets it on the lane's centre and hands it to the row. The
  // position comes before any choice of a moving obstacle, because the slide starts from the x of
  // the lane.
  RoadObject& Add(Wave& row, SceneObjectPool& pool, int lane) {
    std::shared_ptr<TransformWrapper> wrapper = pool.AcquireSceneObject();
    wrapper->GetTransform().SetLocalPosition(Vec3(spawner->GetOffset(lane, ObjectSpawner::X_AXIS), 0.5f, 0));
    return row.AddWaveObject(std::move(wrapper), lane);
  }

  // Returns the first object with a target lane, or null if the whole row stays still.
  static const RoadObject* Moving(const Wave& row) {
    for (const RoadObject& object : row.GetWaveObjects()) {
      if (object.canMoveToColumnIndex != -1) return &object;
    }
    return nullptr;
  }

  ObjectSpawner* spawner = nullptr;
  std::vector<std::unique_ptr<Wave>> rows;
};

TEST_F(WaveTest, ARowIsTestedOnceWhateverLaneComesNext) {
  Wave& row = Row(0, 2, nullptr, {0, 1, 3});
  EXPECT_TRUE(row.OnCarPassesWave(1));
  EXPECT_EQ(Rules().GetLives(), 9);
  // False means the row was tested before: lane 3 holds an obstacle too, yet no second life is
  // lost.
  EXPECT_FALSE(row.OnCarPassesWave(3));
  EXPECT_EQ(Rules().GetLives(), 9);
  EXPECT_EQ(Rules().GetObstaclesHitSinceLastCheckpoint(), 1);
}

TEST_F(WaveTest, AnEmptyLaneHitsNothingButTheRowCountsAsPassed) {
  Wave& row = Row(0, 2, nullptr, {0, 1});
  // The result says that the row was tested now, not that something was hit.
  EXPECT_TRUE(row.OnCarPassesWave(4));
  EXPECT_TRUE(row.PassedCar());
  EXPECT_EQ(Rules().GetLives(), 10);
}

TEST_F(WaveTest, AnObstacleInTheAirCannotBeHit) {
  Wave& row = Row(0, 2, nullptr, {1});
  // Lane -1 matches no lane the car can be in, which is how a lifted obstacle escapes the test.
  row.GetWaveObjects()[0].MoveObject(-1);
  EXPECT_TRUE(row.OnCarPassesWave(1));
  EXPECT_EQ(Rules().GetLives(), 10);
  EXPECT_FALSE(row.GetWaveObjects()[0].GetTransformWrapper()->GetObjectCollisionHandler()->DidCollide());
}

TEST_F(WaveTest, PickupsHideAtOnceAndCountForTheRun) {
  Wave& lifeRow = Row(0, 2, nullptr, {}, 2, true);
  const SceneObject& life = lifeRow.GetWaveObjects()[0].GetTransformWrapper()->GetSceneObject();
  lifeRow.OnCarPassesWave(2);
  EXPECT_FALSE(life.IsActiveSelf());
  EXPECT_EQ(Rules().GetLives(), 11);

  // A coin is worth the checkpoints reached, times 10 in endless mode: 0 at a score of 19.
  const int coins = CoinsManager::GetCoins();
  while (Rules().GetScore() < 19) Rules().IncrementScore();
  Row(1, 2, nullptr, {}, 2, false).OnCarPassesWave(2);
  EXPECT_EQ(CoinsManager::GetCoins(), coins);
  // The 20th point reaches checkpoint 1, so the next coin is worth 1 × 10. No frame is run in
  // between, so the value follows the score at once.
  Rules().IncrementScore();
  Wave& coinRow = Row(2, 2, nullptr, {}, 2, false);
  coinRow.OnCarPassesWave(2);
  EXPECT_EQ(CoinsManager::GetCoins(), coins + 10);
  EXPECT_FALSE(coinRow.GetWaveObjects()[0].GetTransformWrapper()->GetSceneObject().IsActiveSelf());
}

TEST_F(WaveTest, MovingARowCarriesOnlyTheObjectsThatWereNotHit) {
  Wave& row = Row(0, 2, nullptr, {1, 3});
  row.OnCarPassesWave(1);
  const Transform& hit = row.GetWaveObjects()[0].GetTransformWrapper()->GetTransform();
  const Transform& missed = row.GetWaveObjects()[1].GetTransformWrapper()->GetTransform();
  // Read after the hit: from then on the obstacle moves as a thrown body, and placing the row must
  // not pull it back.
  const float hitZ = hit.GetLocalPosition().z;
  row.SetWaveZPosition(-3.0f);
  EXPECT_EQ(missed.GetLocalPosition().z, -3.0f);
  EXPECT_EQ(missed.GetLocalPosition().x, spawner->GetOffset(3, ObjectSpawner::X_AXIS));
  EXPECT_EQ(hit.GetLocalPosition().z, hitZ);
}

TEST_F(WaveTest, ClearingARowStopsItsObjectsReturnsThemAndUnlinksTheRow) {
  Wave& previous = Row(0, 2, nullptr, {0});
  Wave& row = Row(1, 2, &previous, {1, 3});
  Wave& next = Row(2, 1, &row, {0});
  row.OnCarPassesWave(1);
  // Holding the wrapper keeps it reachable after the row has dropped its objects.
  const std::shared_ptr<TransformWrapper> thrown = row.GetWaveObjects()[0].GetTransformWrapper();
  RigidBody* body = thrown->GetSceneObject().GetComponent<RigidBody>();
  ASSERT_NE(body->GetVelocity(), Vec3(0.0f));
  // Counted while both obstacles are in use, so clearing the row must add exactly 2, the hit one
  // included.
  const int pooled = spawner->GetObstaclePool().GetPooledCount();

  row.DestroyWaveObjects();
  // Speed and collision flag must be reset before the clone is used again, or it would enter its
  // next row flying and already hit.
  EXPECT_EQ(body->GetVelocity(), Vec3(0.0f));
  EXPECT_FALSE(thrown->GetObjectCollisionHandler()->DidCollide());
  EXPECT_FALSE(thrown->GetSceneObject().IsActiveSelf());
  EXPECT_EQ(spawner->GetObstaclePool().GetPooledCount(), pooled + 2);
  EXPECT_TRUE(row.GetWaveObjects().empty());
  EXPECT_EQ(row.GetWaveZPosition(), -1.0f);
  EXPECT_FALSE(row.PassedCar());
  EXPECT_FALSE(row.IsMarkedAsDestroyed());  // the track marks the slot itself
  // Both neighbours have to let go of the row as well, or they would still reach it after its slot
  // is reused.
  EXPECT_EQ(previous.GetNextWave(), nullptr);
  EXPECT_EQ(next.GetPreviousWave(), nullptr);
  EXPECT_EQ(row.GetPreviousWave(), nullptr);
  EXPECT_EQ(row.GetNextWave(), nullptr);
}

// One row between two neighbours, described by the three free lanes, the row's obstacles and an
// optional pickup lane, where -1 means none.
struct SelectionCase {
  const char* name;
  int previousFree, ownFree, nextFree;
  std::vector<int> obstacles;
  int pickupLane;
  int expectedLane;  // -1: no obstacle moves
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class MovingSelectionTest : public WaveTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(MovingSelectionTest, TheFirstObstacleBesideAllThreeFreeLanesMoves) {
  const SelectionCase& c = GetParam();
  Wave& previous = Row(0, c.previousFree, nullptr, {});
  Wave& row = Row(1, c.ownFree, &previous, c.obstacles, c.pickupLane);
  EXPECT_FALSE(row.HasMoveableObject()) << "chosen only once the next row is linked";
  // Linking the third row triggers the choice in the middle one; its own obstacles do not matter,
  // so it has none.
  Row(2, c.nextFree, &row, {});
  const RoadObject* moving = Moving(row);
  if (c.expectedLane == -1) {
    EXPECT_EQ(moving, nullptr);
    EXPECT_FALSE(row.HasMoveableObject());
    return;
  }
  ASSERT_NE(moving, nullptr);
  EXPECT_TRUE(row.HasMoveableObject());
  EXPECT_EQ(moving->originalColumnIndex, c.expectedLane);
  EXPECT_EQ(moving->canMoveToColumnIndex, c.ownFree);
  const ObstacleMoveAnimation* animation = moving->GetTransformWrapper()->GetObstacleMoveAnimation();
  ASSERT_TRUE(animation->IsAnimating());
  // The first slide goes towards the free lane: right from the left of it, left from the right.
  EXPECT_EQ(animation->IsAnimatingLeft(), c.expectedLane > c.ownFree);
  EXPECT_EQ(animation->StartedOnLeft(), c.expectedLane < c.ownFree);
  EXPECT_FLOAT_EQ(animation->GetDuration(), 79.1f / spawner->moveSpeed);
  EXPECT_FLOAT_EQ(animation->GetStartX(), spawner->GetOffset(c.expectedLane, ObjectSpawner::X_AXIS));
}

// An obstacle may move if it is at most one lane from the free lanes of the previous, own and next
// row. With 2, 2, 2 lanes 1 and 3 both qualify and 1 comes first. With 3, 2, 3 lane 1 is two away
// from 3, so 3 moves. With 0, 2, 4 lane 1 is three away from 4 and lane 3 three away from 0, so
// none does. A pickup in the row rules out every obstacle.
INSTANTIATE_TEST_SUITE_P(
    Rows, MovingSelectionTest,
    ::testing::Values(SelectionCase{"LeftNeighbourFirst", 2, 2, 2, {0, 1, 3, 4}, -1, 1},
                      SelectionCase{"RightWhenTheLeftIsTooFar", 3, 2, 3, {1, 3}, -1, 3},
                      SelectionCase{"NeighboursTooFarApart", 0, 2, 4, {1, 3}, -1, -1},
                      SelectionCase{"NothingBesideTheFreeLane", 2, 2, 2, {0, 4}, -1, -1},
                      SelectionCase{"APickupKeepsTheRowStill", 2, 2, 2, {1, 3}, 2, -1}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST_F(WaveTest, TheFirstRowAndRowsNextToAMovingRowStayStill) {
  Wave& first = Row(0, 2, nullptr, {1, 3});
  Wave& second = Row(1, 2, &first, {1, 3});
  EXPECT_FALSE(first.HasMoveableObject()) << "the first row has no previous row";
  Wave& third = Row(2, 2, &second, {1, 3});
  ASSERT_TRUE(second.HasMoveableObject());
  // A fourth row is needed to make the third one choose; without it the third would stay still
  // merely for lack of a successor.
  Row(3, 2, &third, {1, 3});
  EXPECT_FALSE(third.HasMoveableObject()) << "its previous row moves";
}

TEST_F(WaveTest, WithoutMovingObstaclesNoRowMoves) {
  // The world is switched after loading, so the pools still come from the loaded run while the
  // rows are linked under the rules of the normal world.
  Global::world = &World::GetWorld(NORMAL_WORLD);
  Wave& first = Row(0, 2, nullptr, {1, 3});
  Wave& second = Row(1, 2, &first, {1, 3});
  Row(2, 2, &second, {1, 3});
  EXPECT_FALSE(second.HasMoveableObject());
}

TEST_F(WaveTest, LandingSwapsTheRowsFreeLaneBetweenTheObstaclesTwoLanes) {
  Wave& first = Row(0, 2, nullptr, {});
  Wave& row = Row(1, 2, &first, {1});
  Row(2, 2, &row, {});
  RoadObject& obstacle = row.GetWaveObjects()[0];
  ASSERT_EQ(obstacle.canMoveToColumnIndex, 2);
  ObstacleMoveAnimation& animation = *obstacle.GetTransformWrapper()->GetObstacleMoveAnimation();
  EXPECT_TRUE(animation.IsCurrentlyLeft());
  // The animation's stage callbacks are called directly, so each change of lane is checked without
  // running frames.
  animation.OnObstacleEndsMoveUp();
  EXPECT_EQ(obstacle.GetCurrentColumnIndex(), -1);
  EXPECT_EQ(row.currentFreePathIndex, 2) << "still the lane it slides into";
  animation.OnObstacleStartsMoveDownRight();
  EXPECT_EQ(obstacle.GetCurrentColumnIndex(), 2);
  EXPECT_EQ(row.currentFreePathIndex, 1);
  EXPECT_FALSE(animation.IsCurrentlyLeft());
  // The swap belongs to the move itself, with no animation needed: landing in lane 1 frees lane 2,
  // and landing in 2 frees 1. Only the move to -1 leaves the free lane as it was.
  obstacle.MoveObject(1);
  EXPECT_EQ(row.currentFreePathIndex, 2);
  // A new cycle is timed by the speed of the moment.
  spawner->moveSpeed = 40.0f;
  // Ending the rightward cycle starts the leftward one, timed at 79.1 / 40, about 1.98 seconds.
  animation.OnRightAnimationEnd();
  EXPECT_TRUE(animation.IsAnimatingLeft());
  EXPECT_FLOAT_EQ(animation.GetDuration(), 79.1f / 40.0f);
}

}  // namespace
