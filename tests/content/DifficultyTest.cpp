/*
 * Checks the table of five difficulties and the two speed questions asked of it: which is the
 * hardest one a speed can play, and whether a car can play a given one. Both use the same rule,
 * that the speed must be greater than the MaxSpeed of the difficulty. The entries are shared
 * constant objects, so the tests compare addresses as well as values, and no fixture or store is
 * needed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/WorldDifficulty.h"

namespace {

struct DifficultyRow {
  int id;
  const char* name;
  int minSpeed, maxSpeed, minCoins, maxCoins;
};

// The difficulty table as the game's design prints it.
constexpr DifficultyRow PRINTED_DIFFICULTIES[] = {
    {0, "Easy", 8, 20, 400, 1000},
    {1, "Medium", 20, 32, 1000, 1600},
    {2, "Hard", 32, 44, 1600, 2200},
    {3, "Elite", 44, 56, 2200, 2800},
    {4, "Legendary", 56, 68, 2800, 3400},
};

// In the printed rows a difficulty starts at the speed and coins where the one before it ends, and
// spans 12 in speed and 600 in coins.
TEST(DifficultyTable, GeneratedTableMatchesThePrintedOne) {
  ASSERT_EQ(WorldDifficulty::DIFFICULTIES_COUNT, 5);
  for (const DifficultyRow& row : PRINTED_DIFFICULTIES) {
    SCOPED_TRACE(row.name);
    const WorldDifficulty& difficulty = WorldDifficulty::GetDifficulty(row.id);
    EXPECT_EQ(difficulty.Id, row.id);
    EXPECT_EQ(difficulty.Name, row.name);
    EXPECT_EQ(difficulty.MinSpeed, row.minSpeed);
    EXPECT_EQ(difficulty.MaxSpeed, row.maxSpeed);
    EXPECT_EQ(difficulty.MinCoinReward, row.minCoins);
    EXPECT_EQ(difficulty.MaxCoinReward, row.maxCoins);
  }
}

// Other code may compare difficulties by address, which works only while an id gives the same
// object on each call.
TEST(DifficultyTable, EntriesAreSharedObjects) {
  EXPECT_EQ(&WorldDifficulty::GetDifficulty(2), &WorldDifficulty::GetDifficulty(2));
  EXPECT_NE(&WorldDifficulty::GetDifficulty(2), &WorldDifficulty::GetDifficulty(3));
}

// A bad index throws, unlike a car or ability id outside its table, which gives null.
TEST(DifficultyTable, IndexOutsideTheTableIsAnError) {
  EXPECT_THROW(WorldDifficulty::GetDifficulty(-1), std::out_of_range);
  EXPECT_THROW(WorldDifficulty::GetDifficulty(5), std::out_of_range);
}

struct MaxDifficultyCase {
  float speed;
  std::optional<int> expectedId;
};

// The cases sit on both sides of a limit: 44 does not beat Hard's top speed of 44 and stays at
// Medium, while 44.01 reaches Hard. At 20 or below not even Easy is beaten, so there is no
// difficulty and the result is null.
TEST(DifficultyTable, HardestDifficultyBelowASpeed) {
  const MaxDifficultyCase cases[] = {
      {0.0f, std::nullopt}, {20.0f, std::nullopt}, {20.5f, 0}, {32.0f, 0},  {33.0f, 1},
      {44.0f, 1},           {44.01f, 2},           {68.0f, 3}, {68.5f, 4}, {500.0f, 4},
  };
  for (const MaxDifficultyCase& c : cases) {
    SCOPED_TRACE(c.speed);
    const WorldDifficulty* found = WorldDifficulty::GetMaxDifficultyForSpeed(c.speed);
    if (!c.expectedId) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found, &WorldDifficulty::GetDifficulty(*c.expectedId));
    }
  }
}

TEST(DifficultyTable, ACarMustBeStrictlyFasterThanTheFastestOpponent) {
  const WorldDifficulty& easy = WorldDifficulty::GetDifficulty(0);
  const WorldDifficulty& legendary = WorldDifficulty::GetDifficulty(4);
  EXPECT_FALSE(easy.CarCanPlayDifficulty(20));
  EXPECT_TRUE(easy.CarCanPlayDifficulty(21));
  // The speed is compared with its fraction; cut to a whole 20 it would be refused.
  EXPECT_TRUE(easy.CarCanPlayDifficulty(20.25f));
  EXPECT_FALSE(legendary.CarCanPlayDifficulty(68));
  EXPECT_TRUE(legendary.CarCanPlayDifficulty(69));
}

}  // namespace
