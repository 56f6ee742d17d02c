// Runs in worlds with special track rules, through the driver of the real game binary: each
// run builds its road from the chosen world's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/FlowFixture.h"

namespace {

struct WorldRules {
  const char* name;
  Json world;  // id, or null for the main endless game
  int lanes;
  bool everyOtherLaneBlocked;
  bool pathMovesEveryRow;
};

void PrintTo(const WorldRules& rules, std::ostream* out) { *out << rules.name; }

// The live rows that have objects, nearest the car first.
std::vector<Json> FilledRows(const Json& run) {
  std::vector<Json> rows;
  for (const Json& row : run["rows"]) {
    if (row.value("live", true) && !row["objects"].empty()) rows.push_back(row);
  }
  return rows;
}

// Checks the rows on the road against the rules; called at several moments of a run.
void CheckRows(const Json& run, const WorldRules& rules) {
  ASSERT_EQ(run["lanes"], rules.lanes);
  ASSERT_EQ(run["rows"].size(), 11u);
  const std::vector<Json> rows = FilledRows(run);
  ASSERT_FALSE(rows.empty());
  for (const Json& row : rows) {
    const int free = row["free"];
    EXPECT_GE(free, 0);
    EXPECT_LT(free, rules.lanes);
    for (const Json& object : row["objects"]) {
      const int lane = object["lane"];
      EXPECT_GE(lane, 0);
      EXPECT_LT(lane, rules.lanes);
      if (object["type"] == "obstacle") {
        EXPECT_NE(lane, free) << row.dump();
      }
    }
    if (rules.everyOtherLaneBlocked) {
      EXPECT_EQ(Obstacles(row), rules.lanes - 1) << row.dump();
    }
  }
  // Rows next to each other on the road, in slot order.
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i]["waveIndex"] != rows[i - 1]["waveIndex"].get<int>() + 1) continue;
    const int step = std::abs(rows[i]["free"].get<int>() - rows[i - 1]["free"].get<int>());
    if (rules.pathMovesEveryRow) {
      EXPECT_EQ(step, 1) << rows[i - 1].dump() << " -> " << rows[i].dump();
    } else {
      EXPECT_LE(step, 1);
    }
  }
}

class WorldRulesFlow : public ::testing::TestWithParam<WorldRules> {};

TEST_P(WorldRulesFlow, TheRoadFollowsTheWorldsRules) {
  const WorldRules& rules = GetParam();
  DriverProcess game;
  const Json started = game.Ok({{"cmd", "start"}, {"endless", true}, {"world", rules.world}});
  Json snapshot = game.Ok({{"cmd", "game"}});
  EXPECT_EQ(snapshot["world"], rules.world);
  EXPECT_EQ(snapshot["endless"], true);
  ASSERT_TRUE(snapshot.contains("run")) << snapshot.dump();
  EXPECT_EQ(snapshot["run"]["lane"], rules.lanes / 2);
  CheckRows(snapshot["run"], rules);

  // Again once the first rows have passed the car and been replaced at the far end. The car
  // keeps to the free lane of the next row that has not been tested against it yet.
  const bool reversed = rules.world == Json(3);
  bool replaced = false;
  for (int step = 0; step < 2000 && !replaced; ++step) {
    const Json run = snapshot["run"];
    int free = run["lane"].get<int>();
    double nearest = 1e9;
    for (const Json& row : run["rows"]) {
      if (row["live"].get<bool>() && !row["passedCar"].get<bool>() && row["z"].get<double>() < nearest) {
        nearest = row["z"].get<double>();
        free = row["free"].get<int>();
      }
    }
    const int lane = run["lane"].get<int>();
    if (free == lane) {
      game.Ok({{"cmd", "frames"}, {"n", 2}});
    } else {
      const bool left = (free < lane) != reversed;
      game.Ok({{"cmd", "tap"}, {"x", left ? 200 : 1080}, {"y", 500}});
    }
    snapshot = game.Ok({{"cmd", "game"}});
    ASSERT_TRUE(snapshot.contains("run")) << snapshot.dump();
    for (const Json& row : snapshot["run"]["rows"]) replaced = replaced || row["waveIndex"].get<int>() >= 12;
  }
  ASSERT_TRUE(replaced);
  CheckRows(snapshot["run"], rules);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, WorldRulesFlow,
    ::testing::Values(WorldRules{"MainEndlessGame", Json(nullptr), 5, false, false},
                      WorldRules{"Reversed", Json(3), 5, false, false},
                      WorldRules{"Treehopper", Json(6), 3, false, false},
                      WorldRules{"CrazyLanes", Json(7), 15, false, false},
                      WorldRules{"Restless", Json(9), 4, true, true}),
    [](const ::testing::TestParamInfo<WorldRules>& info) { return std::string(info.param.name); });

}  // namespace
