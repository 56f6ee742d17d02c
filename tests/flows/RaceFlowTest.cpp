// Track races through the driver on the real scenes: the rewards prepared as the prize screen
// prepares them, the start on the grid held by the countdown, the race driven along the free path
// to its finish and the place recorded, and the speed lost on a hit and won back.
#include <gtest/gtest.h>

#include <set>

#include "support/FlowFixture.h"

namespace {

constexpr int FIRST_WORLD = 0;  // Easy: opponents 8 to 20, coins 400 to 1000; one special prize

struct Race {
  const char* name;
  float storedChance;
  // Worked out from the rules: difficulty d (1 - chance for a coin race, 1 - 0.1 for the world's
  // one garage reward), fastest opponent 8 + 12 d, race speed fastest + 4, finish ceil(7 fastest).
  bool garageReward;
  double fastest;
  int finishScore;
  std::vector<int> coins;  // first to third place; -1 for the garage reward
};

const Race COIN_RACE{"coin race", 0.5f, false, 14.0, 98, {700, 350, 175}};
const Race GARAGE_RACE{"garage race", 0.1f, true, 18.8, 132, {-1, 470, 235}};

class RaceFlow : public FlowTest, public ::testing::WithParamInterface<Race> {
 protected:
  RaceFlow() : FlowTest(9) {}

  Json StartRace(const Race& race) {
    game.Ok({{"cmd", "setpref"}, {"key", "RewardChance"}, {"float", race.storedChance}});
    game.Ok({{"cmd", "restart"}});
    EXPECT_FALSE(Game().contains("race")) << "nothing prepared before the prize screen";
    return game.Ok({{"cmd", "start"}, {"endless", false}, {"world", FIRST_WORLD}})["game"];
  }
  // The countdown ends and releases the track.
  void WaitForTheCountdown() {
    for (int i = 0; i < 600 && Run()["paused"].get<bool>(); ++i) Frames(5);
    ASSERT_FALSE(Run()["paused"].get<bool>());
  }
  // Steers along the free path by taps while the run scene lasts and the score is below target;
  // the last snapshot of the run it saw.
  Json DriveCleanly(int target) {
    Json last;
    for (int guard = 0; guard < 20000; ++guard) {
      const Json snapshot = Game();
      if (!snapshot.contains("run") || snapshot["scene"] != 1) break;
      last = snapshot["run"];
      if (last["score"].get<int>() >= target) break;
      SteerTowards(NextFreeLane(last), last["lane"].get<int>(), 1);
    }
    return last;
  }
};

TEST_P(RaceFlow, TheRaceStartsOnTheGridHeldByItsCountdownAtTheRaceSpeed) {
  const Race& race = GetParam();
  const Json start = StartRace(race);
  const Json& prepared = start["race"];
  EXPECT_EQ(prepared["world"], FIRST_WORLD);
  EXPECT_EQ(prepared["finishScore"], race.finishScore);
  EXPECT_EQ(prepared["finishingPosition"], 0);
  EXPECT_EQ(prepared["canRetry"], true);
  ASSERT_EQ(prepared["rewards"].size(), 3u);
  for (int place = 0; place < 3; ++place) {
    const Json& reward = prepared["rewards"][place];
    if (race.coins[place] < 0) {
      EXPECT_TRUE(reward["kind"] == "car" || reward["kind"] == "ability") << reward.dump();
      EXPECT_TRUE(reward["description"] == "a vehicle" || reward["description"].get<std::string>().rfind("the ", 0) == 0);
    } else {
      EXPECT_EQ(reward["kind"], "coins");
      EXPECT_EQ(reward["amount"], race.coins[place]) << place;
    }
  }
  EXPECT_TRUE(prepared["optional"].is_null()) << "0.5 is above 2.5 times the required 0.1";

  const Json& run = start["run"];
  EXPECT_TRUE(run["paused"].get<bool>()) << "held by the countdown";
  EXPECT_NEAR(run["speed"].get<double>(), race.fastest + 4, 1e-4);
  EXPECT_EQ(run["place"], 7);
  ASSERT_EQ(run["opponents"].size(), 11u);
  const double grid[] = {24, 20, 16, 12, 8, 4, -4, -8, -12, -16, -20};
  const double slower[] = {0, 2, 4, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9};
  std::set<int> models;
  for (int i = 0; i < 11; ++i) {
    const Json& car = run["opponents"][i];
    EXPECT_DOUBLE_EQ(car["distance"].get<double>(), grid[i]) << i;
    EXPECT_NEAR(car["speed"].get<double>(), race.fastest - slower[i], 1e-4) << i;
    EXPECT_EQ(car["shown"], i < 8) << "the three farthest behind are hidden: " << i;
    models.insert(car["carId"].get<int>());
  }
  EXPECT_EQ(models.size(), 11u);
  const Json texts = game.Ok({{"cmd", "find"}, {"name", "_PositionText"}})["objects"];
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0]["text"], "7th/12");

  Frames(30);
  EXPECT_DOUBLE_EQ(Run()["opponents"][0]["distance"].get<double>(), 24.0) << "the countdown holds them too";
}

TEST_P(RaceFlow, DrivenAlongTheFreePathTheRaceFinishesAndRecordsThePlace) {
  const Race& race = GetParam();
  StartRace(race);
  WaitForTheCountdown();
  const Json last = DriveCleanly(race.finishScore);
  for (int i = 0; i < 10 && Scene() != 0; ++i) Frames(1);
  ASSERT_EQ(Scene(), 0) << "the finish loads the menu scene";
  const Json after = Game();
  ASSERT_TRUE(after.contains("race"));
  // The finish is taken in the frame the last row leaves; the place is the one the opponents
  // had at the end of the frame before.
  EXPECT_EQ(after["race"]["finishingPosition"], last["place"]);
  EXPECT_EQ(after["race"]["finishingPosition"], 1) << "at race speed, faster than every opponent, without a hit";
  EXPECT_NEAR(after["race"]["percentageCompleted"].get<double>(), 1.0, 1e-6);
  EXPECT_EQ(last["score"].get<int>(), race.finishScore - 1);
  EXPECT_NEAR(last["speed"].get<double>(), race.fastest + 4, 1e-4) << "no hit on the free path";
}

TEST_P(RaceFlow, AHitHalvesTheSpeedAndTheRowsThatFollowBringItBack) {
  const Race& race = GetParam();
  const double raceSpeed = race.fastest + 4;
  StartRace(race);
  WaitForTheCountdown();
  // Standing in the lane the car is in until a row blocks it.
  Json run = Run();
  for (int i = 0; i < 3000 && run["speed"].get<double>() > raceSpeed - 1e-3; ++i) {
    Frames(1);
    run = Run();
  }
  ASSERT_LT(run["speed"].get<double>(), raceSpeed - 1e-3) << "no obstacle reached the car";
  EXPECT_NEAR(run["speed"].get<double>(), raceSpeed / 2, 1e-4);
  EXPECT_EQ(run["lives"], 1) << "races cost speed, not lives";

  // Every row removed afterwards adds the race speed divided by the current speed, up to it.
  double expected = raceSpeed / 2;
  int score = run["score"].get<int>();
  for (int rows = 0; rows < 12; ++rows) {
    run = DriveCleanly(score + 1);
    ASSERT_EQ(run["score"].get<int>(), score + 1);
    score += 1;
    expected = std::min(raceSpeed, expected + raceSpeed / expected);
    EXPECT_NEAR(run["speed"].get<double>(), expected, 1e-3) << "after " << rows + 1 << " rows";
  }
  EXPECT_NEAR(run["speed"].get<double>(), raceSpeed, 1e-4) << "back at the race speed";
}

INSTANTIATE_TEST_SUITE_P(Races, RaceFlow, ::testing::Values(COIN_RACE, GARAGE_RACE),
                         [](const testing::TestParamInfo<Race>& info) { return info.param.garageReward ? "GarageRace" : "CoinRace"; });

}  // namespace
