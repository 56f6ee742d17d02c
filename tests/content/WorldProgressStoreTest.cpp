/*
 * Checks how the progress of a world is kept in PlayerPrefs: one JSON record per world, under
 * "WorldProgress_" followed by the world's id. The tests either change progress through the saving
 * methods and compare the exact stored text, or store a record by hand and look at what the world
 * makes of it. World keeps its progress in memory once read, so a record stored by hand has to be
 * in place before the world is first asked for, or be followed by ResetTable. After Relaunch the
 * progress is fetched from World again, as the objects from before belong to the earlier run.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"
#include "content/World.h"
#include "content/WorldProgress.h"
#include "platform/PlayerPrefs.h"

namespace {

class WorldProgressStoreTest : public ContentTest {};

TEST_F(WorldProgressStoreTest, FreshInstallStoresNothing) {
  // Asking for the worlds comes before the key checks, so a record written while setting up the
  // table would be caught here.
  for (const World* world : World::GetWorlds()) {
    EXPECT_FALSE(PlayerPrefs::HasKey("WorldProgress_" + std::to_string(world->id)));
  }
}

TEST_F(WorldProgressStoreTest, BuyingAWorldStoresTheWholeRecordAndSurvivesARelaunch) {
  World::GetWorld(3).GetWorldProgress().SetAndSaveUnlockedWorld(true);
  // The whole text is compared, so the order of members and the absence of spaces are part of what
  // is checked.
  EXPECT_EQ(Stored("WorldProgress_3"), R"({"id":3,"unlockedWorld":true,"rewardsUnlocked":0,"hiscore":0})");

  Relaunch();
  const WorldProgress& progress = World::GetWorld(3).GetWorldProgress();
  EXPECT_TRUE(progress.IsUnlockedWorld());
  EXPECT_EQ(progress.GetRewardsUnlocked(), 0);
  EXPECT_EQ(progress.GetHiscore(), 0);
  // World 2 is also locked from the start, so an unlock that spilled over from world 3 would show
  // here.
  EXPECT_FALSE(World::GetWorld(2).GetWorldProgress().IsUnlockedWorld());
}

TEST_F(WorldProgressStoreTest, EveryChangeIsWrittenAtOnce) {
  WorldProgress& progress = World::GetWorld(3).GetWorldProgress();
  progress.SetAndSaveUnlockedWorld(true);
  progress.IncrementAndSaveRewardsUnlocked();
  progress.IncrementAndSaveRewardsUnlocked();
  EXPECT_EQ(Stored("WorldProgress_3"), R"({"id":3,"unlockedWorld":true,"rewardsUnlocked":2,"hiscore":0})");
  // The record is rewritten whole, so the two rewards saved earlier must still be in it.
  progress.SetAndSaveHiscore(540);
  EXPECT_EQ(Stored("WorldProgress_3"), R"({"id":3,"unlockedWorld":true,"rewardsUnlocked":2,"hiscore":540})");

  Relaunch();
  const WorldProgress& reloaded = World::GetWorld(3).GetWorldProgress();
  EXPECT_EQ(reloaded.GetRewardsUnlocked(), 2);
  EXPECT_EQ(reloaded.GetHiscore(), 540);
  // Writing the reloaded progress gives the text that was stored, so nothing is lost on the way
  // there and back.
  EXPECT_EQ(reloaded.ToJson(), R"({"id":3,"unlockedWorld":true,"rewardsUnlocked":2,"hiscore":540})");
}

TEST_F(WorldProgressStoreTest, StartWorldsStayUnlockedWhateverTheStoreSays) {
  // The stored flag contradicts the table, which has world 0 open from the start. The flag is
  // overruled, while the hiscore of 95 is still taken from the same record.
  PlayerPrefs::SetString("WorldProgress_0", R"({"id":0,"unlockedWorld":false,"rewardsUnlocked":0,"hiscore":95})");
  const WorldProgress& ropes = World::GetWorld(0).GetWorldProgress();
  EXPECT_TRUE(ropes.IsUnlockedWorld());
  EXPECT_EQ(ropes.GetHiscore(), 95);
  // Unlocking from the start happens in memory only.
  EXPECT_EQ(Stored("WorldProgress_0"), R"({"id":0,"unlockedWorld":false,"rewardsUnlocked":0,"hiscore":95})");
}

// One stored text for world 6 and the progress expected from it. Missing members take their
// defaults one by one, but a member of the wrong type or an invalid score rejects the whole
// record: with "rewardsUnlocked":"3" the valid unlock flag is lost too. Too many rewards are no
// reason to reject; 9 is cut to the 4 the world has.
struct LoadCase {
  const char* name;
  const char* stored;
  bool unlocked;
  int rewards;
  int hiscore;
};

// World 6 ("Treehopper", 4 rewards, locked from the start).
const LoadCase LOAD_CASES[] = {
    {"complete record", R"({"id":6,"unlockedWorld":true,"rewardsUnlocked":3,"hiscore":1234})", true, 3, 1234},
    {"members in another order", R"({"hiscore":7,"rewardsUnlocked":1,"unlockedWorld":true,"id":6})", true, 1, 7},
    {"missing members keep their defaults", R"({"hiscore":812})", false, 0, 812},
    {"only the flag", R"({"unlockedWorld":true})", true, 0, 0},
    {"empty object", "{}", false, 0, 0},
    {"empty string", "", false, 0, 0},
    {"not JSON", "unlockedWorld=true", false, 0, 0},
    {"cut short", R"({"id":6,"unlockedWorld":tr)", false, 0, 0},
    {"an array", "[6,true,3,1234]", false, 0, 0},
    {"a number", "42", false, 0, 0},
    {"flag of the wrong type", R"({"id":6,"unlockedWorld":"yes","rewardsUnlocked":3,"hiscore":1})", false, 0, 0},
    {"count of the wrong type", R"({"id":6,"unlockedWorld":true,"rewardsUnlocked":"3","hiscore":1})", false, 0, 0},
    {"fractional score", R"({"id":6,"unlockedWorld":true,"rewardsUnlocked":1,"hiscore":1.5})", false, 0, 0},
    {"negative score", R"({"id":6,"unlockedWorld":true,"rewardsUnlocked":1,"hiscore":-20})", false, 0, 0},
    {"score past the int range", R"({"id":6,"unlockedWorld":true,"hiscore":99999999999})", false, 0, 0},
    {"null member", R"({"id":6,"unlockedWorld":null})", false, 0, 0},
    {"more rewards than the world has", R"({"id":6,"unlockedWorld":true,"rewardsUnlocked":9,"hiscore":5})", true, 4, 5},
    {"record of another world", R"({"id":2,"unlockedWorld":true,"rewardsUnlocked":1,"hiscore":50})", true, 1, 50},
};

TEST_F(WorldProgressStoreTest, StoredRecordsAreReadOrFallBackToTheDefaults) {
  for (const LoadCase& c : LOAD_CASES) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::SetString("WorldProgress_6", c.stored);
    // Without the reset the world would keep the progress read for the previous case.
    World::ResetTable();
    const World& world = World::GetWorld(6);
    const WorldProgress& progress = world.GetWorldProgress();
    // The id comes from the world and not from the record, as the last case shows: its text says
    // 2.
    EXPECT_EQ(progress.GetId(), 6);
    EXPECT_EQ(progress.IsUnlockedWorld(), c.unlocked);
    EXPECT_EQ(progress.GetRewardsUnlocked(), c.rewards);
    EXPECT_EQ(progress.GetHiscore(), c.hiscore);
    // Whatever was read, the world is usable.
    EXPECT_NO_THROW(world.GetWorldProgress().GetProgressPercentageString());
    // With every reward won there is no next prize to ask about. The case with 9 stored rewards
    // ends at 4 of 4 and skips this.
    if (!progress.Completed100Percent()) {
      EXPECT_NO_THROW(world.GetNextVehiclePrizeChanceRequired());
    }
  }
}

TEST_F(WorldProgressStoreTest, ADamagedRecordIsReplacedWhenTheProgressNextChanges) {
  PlayerPrefs::SetString("WorldProgress_6", "{{{{");
  // The unreadable text counts as default progress, so the save writes a full record with just the
  // hiscore changed.
  World::GetWorld(6).GetWorldProgress().SetAndSaveHiscore(300);
  EXPECT_EQ(Stored("WorldProgress_6"), R"({"id":6,"unlockedWorld":false,"rewardsUnlocked":0,"hiscore":300})");
}

TEST_F(WorldProgressStoreTest, ARecordUnderTheWrongKeyIsSavedBackUnderItsOwnWorld) {
  // The key decides whose progress this is. The unlock and the reward carry over to world 6, and
  // the next save corrects the id inside the record.
  PlayerPrefs::SetString("WorldProgress_6", R"({"id":2,"unlockedWorld":true,"rewardsUnlocked":1,"hiscore":50})");
  World::GetWorld(6).GetWorldProgress().SetAndSaveHiscore(60);
  EXPECT_EQ(Stored("WorldProgress_6"), R"({"id":6,"unlockedWorld":true,"rewardsUnlocked":1,"hiscore":60})");
  // Saving by the id found in the record would have created this key and given world 2 progress it
  // never made.
  EXPECT_FALSE(PlayerPrefs::HasKey("WorldProgress_2"));
}

}  // namespace
