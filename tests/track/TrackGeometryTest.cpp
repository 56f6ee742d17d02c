// The road and lane geometry of a run: road width, lane centres, free-path start, road pieces.

#include "platform/MeshRenderer.h"
#include "support/RunFixture.h"

namespace {

struct LaneCase {
  int worldId;  // -1: the main endless game
  int lanes;
  int startLane;
};

class TrackGeometryTest : public RunTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(TrackGeometryTest, RoadIsSizedForTheLaneCount) {
  const LaneCase c = GetParam();
  ObjectSpawner& spawner = LoadHeldRun(c.worldId, true);
  EXPECT_EQ(WorldSettings::GetLanes(), c.lanes);
  EXPECT_FLOAT_EQ(spawner.roadXOffset, -static_cast<float>(c.lanes));
  SceneObject* road = SceneObject::Find("_Road");
  ASSERT_NE(road, nullptr);
  EXPECT_FLOAT_EQ(road->GetTransform().GetLocalScale().x, c.lanes / 5.0f);
  // The road spans x from roadXOffset to -roadXOffset: lane 0 and the last lane sit one unit in.
  EXPECT_FLOAT_EQ(spawner.GetOffset(0, ObjectSpawner::X_AXIS), -c.lanes + 1.0f);
  EXPECT_FLOAT_EQ(spawner.GetOffset(c.lanes - 1, ObjectSpawner::X_AXIS), c.lanes - 1.0f);
  // The first row's free lane and the car both start at lanes / 2.
  EXPECT_EQ(spawner.GetWave(0).currentFreePathIndex, c.startLane);
  EXPECT_EQ(Car().GetCurrentCarOffset(), c.startLane);
  EXPECT_FLOAT_EQ(Car().GetTransform().GetLocalPosition().x, -c.lanes + 1.0f + 2.0f * c.startLane);
  // The road's world-space width follows the lanes: the authored 10 units stretched.
  const MeshRenderer* renderer = spawner.GetMovingRoad(0)->GetComponent<MeshRenderer>();
  EXPECT_NEAR(renderer->GetBounds().Size().x, 2.0f * c.lanes, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Lanes, TrackGeometryTest,
                         ::testing::Values(LaneCase{-1, 5, 2}, LaneCase{THREE_LANES_WORLD, 3, 1},
                                           LaneCase{KEEP_MOVING_WORLD, 4, 2}, LaneCase{CRAZY_LANES_WORLD, 15, 7}));

TEST_F(RunTest, FourLanesCentreTheFreePathOnTheRightMiddleLane) {
  ObjectSpawner& spawner = LoadHeldRun(KEEP_MOVING_WORLD, true);
  EXPECT_FLOAT_EQ(spawner.GetOffset(2, ObjectSpawner::X_AXIS), 1.0f);
  EXPECT_FLOAT_EQ(spawner.GetOffset(3, ObjectSpawner::Y_AXIS), 3.5f);
}

TEST_F(RunTest, RowZIsTenBeyondThePreviousSlotAndTheFirstRowLeavesFortyUnitsFree) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  // Outside the initial spawn slot 0 would be placed 10.5 in front of the car.
  EXPECT_FLOAT_EQ(spawner.GetOffset(0, ObjectSpawner::Z_AXIS), 10.5f);
  for (int slot = 1; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
    EXPECT_FLOAT_EQ(spawner.GetOffset(slot, ObjectSpawner::Z_AXIS), spawner.GetWave(slot - 1).GetWaveZPosition() + 10.0f);
  }
  for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
    EXPECT_FLOAT_EQ(spawner.GetWave(slot).GetWaveZPosition(), 40.5f + 10.0f * slot) << "slot " << slot;
  }
}

TEST_F(RunTest, RoadPiecesLeapFrogOnlyStrictlyBelowTheThreshold) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  // The authored piece is 190.625 long; with the extra 9.375 the pieces repeat every 200.
  ASSERT_FLOAT_EQ(spawner.GetRoadZLength(), 200.0f);
  Transform& piece0 = spawner.GetMovingRoad(0)->GetTransform();
  Transform& piece1 = spawner.GetMovingRoad(1)->GetTransform();
  EXPECT_EQ(spawner.GetMovingRoad(0)->GetName(), "MovingRoad_0");
  EXPECT_EQ(spawner.GetMovingRoad(1)->GetName(), "MovingRoad_1");
  EXPECT_EQ(piece0.GetParent(), &SceneObject::Find("_Road")->GetTransform());
  const float start0 = piece0.GetLocalPosition().z;
  EXPECT_FLOAT_EQ(piece1.GetLocalPosition().z, start0 + 200.0f);

  // Threshold: (200 + 9.375) × -0.5 - 10.5 = -115.1875, exact in binary.
  const float threshold = -115.1875f;
  ASSERT_FLOAT_EQ(start0, 0.0f);
  Rules().SetLives(1000);  // the rows that pass may hit the car
  spawner.moveSpeed = 1.0f;
  // 5.1875 + 11 × 10 = 115.1875, every step exact.
  spawner.MovementStep(5.1875f);
  for (int i = 0; i < 11; ++i) spawner.MovementStep(10.0f);
  ASSERT_FLOAT_EQ(piece0.GetLocalPosition().z, threshold);
  EXPECT_FLOAT_EQ(piece1.GetLocalPosition().z, threshold + 200.0f);
  spawner.MovementStep(0.0625f);
  EXPECT_FLOAT_EQ(piece0.GetLocalPosition().z, piece1.GetLocalPosition().z + 200.0f);
  EXPECT_FLOAT_EQ(piece1.GetLocalPosition().z, threshold + 200.0f - 0.0625f);
}

TEST_F(RunTest, EveryRoadTakesOneOfTheRoadMaterials) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  ASSERT_EQ(spawner.GetRoads().size(), 3u);  // the end slope and the two moving pieces
  const std::shared_ptr<Material> material = spawner.GetRoads()[0]->GetComponent<MeshRenderer>()->GetSharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetShader(), ShaderKind::ROAD);
  bool listed = false;
  for (const auto& candidate : spawner.roadMaterials) listed = listed || candidate == material;
  EXPECT_TRUE(listed);
  for (SceneObject* road : spawner.GetRoads()) EXPECT_EQ(road->GetComponent<MeshRenderer>()->GetSharedMaterial(), material);
}

TEST_F(RunTest, ObstacleColourChangesEveryObstacleOnTheRoad) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  const std::shared_ptr<Material> shared =
      spawner.GetObstaclePool().GetTemplate()->GetComponentInChildren<MeshRenderer>(true)->GetSharedMaterial();
  ASSERT_EQ(shared->GetShader(), ShaderKind::GLOW);
  std::set<int> seen;
  for (int draw = 0; draw < 60; ++draw) {
    spawner.SetRandomObstacleColor();
    const Color glow = shared->GetColor("_GlowColor");
    EXPECT_EQ(shared->GetColor("_GlowTexColor"), glow);
    int index = -1;
    for (int i = 0; i < 6; ++i) {
      if (ObjectSpawner::colors[i] == glow) index = i;
    }
    ASSERT_NE(index, -1) << "a colour outside the table";
    seen.insert(index);
  }
  EXPECT_EQ(seen.size(), 6u);
  for (Wave* row : LiveRows(spawner)) {
    for (const RoadObject& object : row->GetWaveObjects()) {
      if (object.IsObstacle()) {
        EXPECT_EQ(object.GetTransformWrapper()->GetMeshRenderer()->GetSharedMaterial(), shared);
      }
    }
  }
}

}  // namespace
