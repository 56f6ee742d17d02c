// A headless endless run through the driver of the real game binary: the first rows, their free
// lanes and their speed, and the rows of the worlds with 15 lanes and with every lane blocked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/FlowFixture.h"

namespace {

constexpr int ROWS = 11;

bool LaneHasObstacle(const Json& row, int lane) {
  for (const Json& object : row["objects"]) {
    if (object["type"] == "obstacle" && object["lane"] == lane) return true;
  }
  return false;
}

Json StartEndless(DriverProcess& game, const Json& world) {
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", world}});
  const Json snapshot = game.Ok({{"cmd", "game"}});
  if (!snapshot.contains("run")) throw std::runtime_error("no run in " + snapshot.dump());
  return snapshot["run"];
}

TEST(TrackFlow, EndlessRunWithoutWorldStartsWithElevenRowsFortyUnitsAhead) {
  DriverProcess game({}, 5);
  const Json run = StartEndless(game, nullptr);
  ASSERT_EQ(run["lanes"], 5);
  ASSERT_EQ(run["speed"], 15.0);
  ASSERT_EQ(run["rows"].size(), static_cast<size_t>(ROWS));
  // The run may have moved for the frame in which it started: the rows stand at their start
  // positions 40.5, 50.5, ... 140.5 less the distance travelled.
  const double travelled = run["distance"];
  EXPECT_LT(travelled, 1.0);
  for (int slot = 0; slot < ROWS; ++slot) {
    const Json& row = run["rows"][slot];
    EXPECT_NEAR(row["z"].get<double>() + travelled, 40.5 + 10.0 * slot, 1e-4) << row.dump();
    EXPECT_EQ(row["waveIndex"], slot);
    const int free = row["free"];
    ASSERT_GE(free, 0);
    ASSERT_LT(free, 5);
    EXPECT_FALSE(LaneHasObstacle(row, free)) << row.dump();
  }
  EXPECT_EQ(run["rows"][0]["free"], 2);
}

TEST(TrackFlow, RowsMoveAtFifteenUnitsPerSecond) {
  DriverProcess game({}, 6);
  const Json before = StartEndless(game, nullptr);
  game.Ok({{"cmd", "seconds"}, {"s", 1.0}});
  const Json after = game.Ok({{"cmd", "game"}})["run"];
  EXPECT_NEAR(after["distance"].get<double>() - before["distance"].get<double>(), 15.0, 1e-3);
  // Still short of the car: every row is where it was, 15 units nearer.
  for (int slot = 0; slot < ROWS; ++slot) {
    EXPECT_NEAR(before["rows"][slot]["z"].get<double>() - after["rows"][slot]["z"].get<double>(), 15.0, 1e-3);
  }
  EXPECT_EQ(after["speed"], 15.0);
  EXPECT_EQ(after["score"], 0);
}

struct WorldRows {
  const char* name;
  int world;
  int lanes;
  bool everyOtherLaneBlocked;
};

// Every row of the run holds its objects inside the world's lanes and never blocks its free lane.
void CheckRows(const Json& run, const WorldRows& expected) {
  for (const Json& row : run["rows"]) {
    const int free = row["free"];
    ASSERT_GE(free, 0);
    ASSERT_LT(free, expected.lanes);
    EXPECT_FALSE(LaneHasObstacle(row, free));
    for (const Json& object : row["objects"]) {
      EXPECT_GE(object["lane"].get<int>(), 0);
      EXPECT_LT(object["lane"].get<int>(), expected.lanes);
    }
    if (expected.everyOtherLaneBlocked) {
      EXPECT_EQ(Obstacles(row), expected.lanes - 1) << row.dump();
    }
  }
}

class TrackFlowWorlds : public ::testing::TestWithParam<WorldRows> {};

TEST_P(TrackFlowWorlds, RowsFollowTheWorldsLanes) {
  const WorldRows& expected = GetParam();
  DriverProcess game({}, 7);
  const Json run = StartEndless(game, expected.world);
  ASSERT_EQ(run["lanes"], expected.lanes);
  ASSERT_EQ(run["lane"], expected.lanes / 2);
  CheckRows(run, expected);

  // Again once the first row has been replaced at the far end: after 54 units two rows have
  // reached the car, at most one hit, so the run goes on. A world's endless run starts at its
  // difficulty's lowest speed, 15 or more.
  const double speed = run["speed"];
  ASSERT_GE(speed, 15.0);
  game.Ok({{"cmd", "seconds"}, {"s", 54.0 / speed}});
  const Json snapshot = game.Ok({{"cmd", "game"}});
  ASSERT_TRUE(snapshot.contains("run")) << snapshot.dump();
  ASSERT_EQ(snapshot["run"]["waveIndex"], ROWS + 1);
  CheckRows(snapshot["run"], expected);
}

INSTANTIATE_TEST_SUITE_P(Worlds, TrackFlowWorlds,
                         ::testing::Values(WorldRows{"CrazyLanes", 7, 15, false}, WorldRows{"Restless", 9, 4, true}),
                         [](const ::testing::TestParamInfo<WorldRows>& info) { return std::string(info.param.name); });

}  // namespace
