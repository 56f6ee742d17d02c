// Spawning rows: free paths, obstacles beside them, pickups planned per checkpoint.

#include <map>

#include "support/RunFixture.h"

namespace {

// What a row held when it was first seen on the road.
struct RowRecord {
  int free = -1;
  std::set<int> obstacleLanes;
  int lives = 0, coins = 0;
  int pickupLane = -1;
};

class SpawningTest : public RunTest {
 protected:
  // Drives a run with real frames (the run rules take their checkpoints), the car on the free
  // path, and records every row by its wave index.
  std::map<int, RowRecord> Drive(int worldId, bool endless, int rows) {
    ObjectSpawner& spawner = LoadHeldRun(worldId, endless);
    Rules().SetLives(1 << 20);
    spawner.gamePaused = false;
    std::map<int, RowRecord> seen;
    for (int frame = 0; frame < 200000 && Rules().GetWaveIndex() < rows; ++frame) {
      Record(spawner, seen);
      if (Wave* next = spawner.GetClosestNextWave(0.0f)) Car().currentCarOffset = next->currentFreePathIndex;
      RunFrames(1, 0.05f);
    }
    Record(spawner, seen);
    return seen;
  }

  static void Record(const ObjectSpawner& spawner, std::map<int, RowRecord>& seen) {
    for (Wave* row : LiveRows(spawner)) {
      if (seen.count(row->GetWaveIndex())) continue;
      RowRecord& record = seen[row->GetWaveIndex()];
      record.free = row->currentFreePathIndex;
      record.obstacleLanes = ObstacleLanes(*row);
      for (const RoadObject& object : row->GetWaveObjects()) {
        const auto type = object.GetTransformWrapper()->GetObjectCollisionHandler()->type;
        if (type == ObjectCollisionHandler::OBSTACLE) continue;
        (type == ObjectCollisionHandler::POINT ? record.lives : record.coins)++;
        record.pickupLane = object.GetCurrentColumnIndex();
      }
    }
  }
};

TEST_F(SpawningTest, RowsLeaveTheFreeLaneOpenAndItWandersByOneLaneAtMost) {
  const std::map<int, RowRecord> rows = Drive(-1, true, 260);
  ASSERT_GE(rows.size(), 250u);
  int emptyRows = 0;
  for (const auto& [index, row] : rows) {
    EXPECT_EQ(row.obstacleLanes.count(row.free), 0u) << "row " << index;
    EXPECT_LE(row.lives + row.coins, 1) << "row " << index;
    if (row.lives + row.coins == 1) {
      EXPECT_EQ(row.pickupLane, row.free) << "row " << index;
    }
    emptyRows += row.obstacleLanes.empty();
    if (auto next = rows.find(index + 1); next != rows.end()) {
      EXPECT_LE(std::abs(next->second.free - row.free), 1) << "rows " << index << " and " << index + 1;
    }
    EXPECT_GE(row.free, 0);
    EXPECT_LT(row.free, 5);
  }
  // With a 3 in 4 chance per lane, four empty lanes are rare but not impossible; most rows fill.
  EXPECT_LT(emptyRows, 20);
}

TEST_F(SpawningTest, EachCheckpointPlansItsPickupsForTheTwentyRowsAfterIt) {
  const std::map<int, RowRecord> rows = Drive(-1, true, 260);
  // The rows spawned before the first checkpoint's plan (wave index below 31) carry nothing.
  for (int index = 0; index < 31; ++index) {
    EXPECT_EQ(rows.at(index).lives + rows.at(index).coins, 0) << "row " << index;
  }
  // Checkpoint c plans the rows with wave index 20c + 11 to 20c + 30: one life each time, and
  // one coin at checkpoints 1, 6, 11, ...
  for (int checkpoint = 1; 20 * checkpoint + 30 < 250; ++checkpoint) {
    int lives = 0, coins = 0;
    for (int index = 20 * checkpoint + 11; index <= 20 * checkpoint + 30; ++index) {
      lives += rows.at(index).lives;
      coins += rows.at(index).coins;
    }
    EXPECT_EQ(lives, 1) << "checkpoint " << checkpoint;
    EXPECT_EQ(coins, checkpoint % 5 == 1 ? 1 : 0) << "checkpoint " << checkpoint;
  }
}

TEST_F(SpawningTest, KeepMovingBlocksEveryOtherLaneAndMovesThePathEveryRow) {
  const std::map<int, RowRecord> rows = Drive(KEEP_MOVING_WORLD, true, 200);
  std::set<int> freeLanesSeen;
  for (const auto& [index, row] : rows) {
    std::set<int> expected = {0, 1, 2, 3};
    expected.erase(row.free);
    EXPECT_EQ(row.obstacleLanes, expected) << "row " << index;
    freeLanesSeen.insert(row.free);
    if (auto next = rows.find(index + 1); next != rows.end()) {
      EXPECT_EQ(std::abs(next->second.free - row.free), 1) << "rows " << index << " and " << index + 1;
    }
  }
  // The path bounces off both edges.
  EXPECT_EQ(freeLanesSeen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(SpawningTest, CrazyLanesSpawnAcrossFifteenLanes) {
  const std::map<int, RowRecord> rows = Drive(CRAZY_LANES_WORLD, true, 60);
  std::set<int> lanes;
  for (const auto& [index, row] : rows) {
    EXPECT_EQ(row.obstacleLanes.count(row.free), 0u);
    lanes.insert(row.obstacleLanes.begin(), row.obstacleLanes.end());
  }
  EXPECT_EQ(*lanes.begin(), 0);
  EXPECT_EQ(*lanes.rbegin(), 14);
}

TEST_F(SpawningTest, TrackRacesPlanOnlyCoins) {
  PrepareRace(NORMAL_WORLD, 0.5f);  // the race finishes at a score of 98
  const std::map<int, RowRecord> rows = Drive(NORMAL_WORLD, false, 97);
  int coins = 0;
  for (const auto& [index, row] : rows) {
    EXPECT_EQ(row.lives, 0) << "row " << index;
    coins += row.coins;
  }
  // Checkpoint 1 plans one coin for rows 31 to 50; checkpoints 2 to 4 plan none.
  EXPECT_EQ(coins, 1);
}

TEST_F(RunTest, ClashingPickupSlotsMoveUpThenDown) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  // More pickups than slots: the first 20 fill every slot once, the 21st shares a slot.
  spawner.livesToSpawnPerCheckpoint = 21;
  spawner.SpawnPickupsForCheckpoint(1);
  const std::vector<ObjectSpawner::PickupObject>& plan = spawner.GetPickups();
  ASSERT_EQ(plan.size(), 22u);
  std::set<int> slots;
  for (int i = 0; i < 20; ++i) slots.insert(plan[i].waveIndex);
  EXPECT_EQ(slots.size(), 20u);
  EXPECT_EQ(*slots.begin(), 0);
  EXPECT_EQ(*slots.rbegin(), 19);
  for (int i = 0; i < 21; ++i) EXPECT_TRUE(plan[i].isLife);
  EXPECT_FALSE(plan[21].isLife);
  // A slot is found by its first entry only.
  for (int slot = 0; slot < 20; ++slot) EXPECT_TRUE(spawner.GetPickup(slot)->isLife);
  EXPECT_EQ(spawner.GetPickup(-3), nullptr);
  EXPECT_EQ(spawner.GetPickup(20), nullptr);

  // Two pickups only: the life comes first in the plan, the coin in another slot.
  spawner.livesToSpawnPerCheckpoint = 1;
  for (int draw = 0; draw < 50; ++draw) {
    spawner.SpawnPickupsForCheckpoint(1);
    ASSERT_EQ(spawner.GetPickups().size(), 2u);
    EXPECT_TRUE(spawner.GetPickups()[0].isLife);
    EXPECT_FALSE(spawner.GetPickups()[1].isLife);
    EXPECT_NE(spawner.GetPickups()[0].waveIndex, spawner.GetPickups()[1].waveIndex);
  }
}

}  // namespace
