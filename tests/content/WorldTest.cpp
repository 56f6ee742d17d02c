/*
 * Compares the game's world table with literal copies of the design's tables, then checks what is
 * worked out from it: stars for scores, prize chances, percentages and the sort order. As the
 * expected values are written out here, a change to the game's data has to be made in these rows
 * as well. The worlds are shared, changeable objects: tests set the last score and the progress
 * through the references that World hands out. Resetting the table drops what lives in memory,
 * while saved progress is read again.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/World.h"
#include "content/WorldDifficulty.h"
#include "content/WorldSettings.h"
#include "platform/Config.h"
#include "track/WorldThemesManager.h"

namespace {

// One expected world. Every field is compared with the world of the same id, so the order of the
// rows does not matter.
struct WorldRow {
  int id;
  const char* name;
  const char* difficulty;
  // Compared by address: the world must point at the shared settings object, and an equal copy
  // would fail.
  const WorldSettings* rules;
  int rewards;
  bool unlockedFromStart;
  // Selects the expected leaderboard id: the one configured for The Ropes if true, otherwise the
  // id the remaining worlds share.
  bool ownLeaderboard;
};

// The world table as the game's design prints it.
const WorldRow PRINTED_WORLDS[] = {
    {0, "The Ropes", "Easy", &WorldSettings::NORMAL, 1, true, true},
    {1, "Mediocre", "Medium", &WorldSettings::NORMAL, 3, true, false},
    {2, "Hahahard", "Hard", &WorldSettings::NORMAL, 3, false, false},
    {3, "Reversed", "Hard", &WorldSettings::REVERSED, 4, false, false},
    {4, "Elitatta", "Elite", &WorldSettings::NORMAL, 2, false, false},
    {5, "Legenberry", "Legendary", &WorldSettings::NORMAL, 2, false, false},
    {6, "Treehopper", "Hard", &WorldSettings::THREE_LANES, 4, false, false},
    {7, "Crazy Lanes", "Medium", &WorldSettings::CRAZY_LANES, 4, false, false},
    {8, "Sailing Stones", "Medium", &WorldSettings::MOVING_OBSTACLES, 4, false, false},
    {9, "Restless", "Hard", &WorldSettings::KEEP_MOVING, 4, false, false},
};

// Thresholds hang on the difficulty and not on the world, so one row serves all worlds of that
// difficulty. Scores rise from one star to three.
struct StarRow {
  const char* difficulty;
  std::array<int, 3> scores;
};

// Endless scores for one, two and three stars by difficulty, as printed.
const StarRow PRINTED_STARS[] = {
    {"Easy", {120, 180, 300}},       {"Medium", {260, 540, 900}},    {"Hard", {720, 1200, 1680}},
    {"Elite", {1280, 1760, 2240}},   {"Legendary", {1440, 1920, 2400}},
};

class WorldTest : public ContentTest {};

TEST_F(WorldTest, GeneratedTableMatchesThePrintedOne) {
  // Checked first, so that a missing or additional world shows up as a wrong count before the rows
  // are looked up by id.
  ASSERT_EQ(World::GetWorlds().size(), std::size(PRINTED_WORLDS));
  const std::string ownLeaderboard = Config::GetString("leaderboards.theRopes");
  const std::string placeholder = Config::GetString("leaderboards.placeholder");
  // The two length checks rule out that both ids are the same text; otherwise the leaderboard
  // comparison below could not tell a wrong id from a right one.
  ASSERT_EQ(ownLeaderboard.size(), 18u);
  ASSERT_LT(placeholder.size(), 8u);
  for (const WorldRow& row : PRINTED_WORLDS) {
    SCOPED_TRACE(row.name);
    const World& world = World::GetWorld(row.id);
    EXPECT_EQ(world.id, row.id);
    EXPECT_EQ(world.name, row.name);
    EXPECT_EQ(world.difficulty->Name, row.difficulty);
    EXPECT_EQ(world.worldSettings, row.rules);
    EXPECT_EQ(world.worldTheme, &WorldThemesManager::TEST);
    EXPECT_EQ(world.price, 25000);
    EXPECT_EQ(world.GetUnlockableRewards(), row.rewards);
    EXPECT_EQ(world.GetWorldProgress().IsUnlockedWorld(), row.unlockedFromStart);
    EXPECT_EQ(world.leaderboardId, row.ownLeaderboard ? ownLeaderboard : placeholder);
    // -1 means that no run has been scored yet, and it must count as zero stars further down.
    EXPECT_EQ(world.lastScore, -1);
    EXPECT_EQ(world.GetWorldProgress().GetProgressPercentageString(), "0%");
    EXPECT_EQ(world.GetHiscoreStars(), 0);
    EXPECT_EQ(world.GetLastScoreStars(), 0);
  }
  // The sum of the rewards column: 1 + 3 + 3 + 4 + 2 + 2 + 4 + 4 + 4 + 4 = 31.
  EXPECT_EQ(World::GetTotalRewardsAvailable(), 31);
}

TEST_F(WorldTest, DifficultiesAreTheSharedTableObjects) {
  for (const World* world : World::GetWorlds()) {
    // Compares addresses, so a world holding its own copy of a difficulty would fail even with
    // equal contents.
    EXPECT_EQ(world->difficulty, &WorldDifficulty::GetDifficulty(world->difficulty->Id));
  }
}

TEST_F(WorldTest, StarThresholdsMatchThePrintedTable) {
  for (const World* world : World::GetWorlds()) {
    SCOPED_TRACE(world->name);
    // Guards against an empty pass: a difficulty name without a printed row would skip every
    // comparison in the loop.
    bool found = false;
    for (const StarRow& row : PRINTED_STARS) {
      if (world->difficulty->Name != row.difficulty) continue;
      found = true;
      EXPECT_EQ(world->GetScoresForStars(), row.scores);
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(WorldTest, SortedByAscendingDifficultyWithTiesInDescendingTableOrder) {
  std::vector<std::string> names;
  for (const World* world : World::GetWorldsSortedByDifficulty()) names.push_back(world->name);
  // Ties run backwards by id: the Medium worlds 1, 7 and 8 come as 8, 7, 1, and the Hard worlds 2,
  // 3, 6 and 9 as 9, 6, 3, 2. An ascending sort that keeps table order within ties would fail
  // here.
  const std::vector<std::string> printed = {"The Ropes", "Sailing Stones", "Crazy Lanes", "Mediocre", "Restless",
                                            "Treehopper", "Reversed",      "Hahahard",   "Elitatta", "Legenberry"};
  EXPECT_EQ(names, printed);
}

TEST_F(WorldTest, StarsForScoresInAHardWorld) {
  const World& hard = World::GetWorld(2);
  ASSERT_EQ(hard.difficulty->Name, "Hard");
  EXPECT_EQ(hard.GetStarsForScore(0), 0);
  // A threshold is the lowest score that earns its star, so 719 gives none and 720 gives one.
  EXPECT_EQ(hard.GetStarsForScore(719), 0);
  EXPECT_EQ(hard.GetStarsForScore(720), 1);
  EXPECT_EQ(hard.GetStarsForScore(1199), 1);
  EXPECT_EQ(hard.GetStarsForScore(1200), 2);
  EXPECT_EQ(hard.GetStarsForScore(1680), 3);
  EXPECT_EQ(hard.GetStarsForScore(100000), 3);
  // The exact variant answers for the threshold scores alone and gives -1 for the rest. So 1201 is
  // -1 here, although it is worth two stars above.
  EXPECT_EQ(hard.GetStarsForExactScore(720), 1);
  EXPECT_EQ(hard.GetStarsForExactScore(1200), 2);
  EXPECT_EQ(hard.GetStarsForExactScore(1680), 3);
  EXPECT_EQ(hard.GetStarsForExactScore(1201), -1);
  EXPECT_EQ(hard.GetStarsForExactScore(0), -1);
}

TEST_F(WorldTest, LastScoreAndHiscoreGiveStars) {
  World& easy = World::GetWorld(0);
  // 180 is the second Easy threshold and 300, saved below, the third. The two scores are set
  // separately and must not be mixed up.
  easy.lastScore = 180;
  EXPECT_EQ(easy.GetLastScoreStars(), 2);
  easy.GetWorldProgress().SetAndSaveHiscore(300);
  EXPECT_EQ(easy.GetHiscoreStars(), 3);
}

TEST_F(WorldTest, NextVehiclePrizeChanceWalksTheLastEntries) {
  struct Case {
    int worldId;
    std::vector<float> chances;  // one per reward, in the order they are won
  };
  // A world with n rewards uses the last n of 0.5, 0.25, 0.15 and 0.1, so its final prize is at
  // 0.1 whatever its count. World 4 with two rewards starts at 0.15.
  const Case cases[] = {
      {0, {0.1f}},                       // one reward
      {4, {0.15f, 0.1f}},                // two
      {1, {0.25f, 0.15f, 0.1f}},         // three
      {9, {0.5f, 0.25f, 0.15f, 0.1f}},   // four
  };
  for (const Case& c : cases) {
    World& world = World::GetWorld(c.worldId);
    SCOPED_TRACE(world.name);
    for (float expected : c.chances) {
      // Must hold before the chance is asked for, since a completed world has no next prize. The
      // increment at the end of the round moves on to the following chance.
      ASSERT_FALSE(world.GetWorldProgress().Completed100Percent());
      EXPECT_FLOAT_EQ(world.GetNextVehiclePrizeChanceRequired(), expected);
      world.GetWorldProgress().IncrementAndSaveRewardsUnlocked();
    }
    EXPECT_TRUE(world.GetWorldProgress().Completed100Percent());
    EXPECT_EQ(world.GetWorldProgress().GetProgressPercentageString(), "100%");
  }
}

TEST_F(WorldTest, ProgressPercentageIsRoundedUp) {
  WorldProgress& mediocre = World::GetWorld(1).GetWorldProgress();
  mediocre.IncrementAndSaveRewardsUnlocked();
  // One of three rewards is 33.3 percent, shown as 34; rounding to the nearest would show 33. Two
  // of three is 66.7 percent and gives 67 either way.
  EXPECT_EQ(mediocre.GetProgressPercentageString(), "34%");
  mediocre.IncrementAndSaveRewardsUnlocked();
  EXPECT_EQ(mediocre.GetProgressPercentageString(), "67%");
  EXPECT_FALSE(mediocre.Completed100Percent());

  WorldProgress& ropes = World::GetWorld(0).GetWorldProgress();
  ropes.IncrementAndSaveRewardsUnlocked();
  EXPECT_FLOAT_EQ(ropes.GetProgress(), 1.0f);
  EXPECT_TRUE(ropes.Completed100Percent());
}

TEST_F(WorldTest, UnknownWorldIdIsAnError) {
  EXPECT_FALSE(World::IsWorldId(-1));
  // Valid ids run from 0 to 9, so this is the first one past the end. IsWorldId answers without
  // throwing, while GetWorld throws for the same id.
  EXPECT_FALSE(World::IsWorldId(10));
  EXPECT_TRUE(World::IsWorldId(9));
  EXPECT_THROW(World::GetWorld(10), std::out_of_range);
}

TEST_F(WorldTest, ResetRebuildsFromTheCurrentStore) {
  // The last score is kept in memory alone and falls back to -1 on a reset, whereas the unlock
  // below is saved and survives it.
  World::GetWorld(5).lastScore = 77;
  World::GetWorld(5).GetWorldProgress().SetAndSaveUnlockedWorld(true);
  World::ResetTable();
  EXPECT_EQ(World::GetWorld(5).lastScore, -1);
  EXPECT_TRUE(World::GetWorld(5).GetWorldProgress().IsUnlockedWorld());
}

}  // namespace
