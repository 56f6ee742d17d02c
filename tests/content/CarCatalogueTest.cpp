/*
 * Checks the generated catalogue of 30 cars against a printed table, then the garage order, the
 * cars won per mode and the ownership list stored under "OwnedCars" as ids joined by "|". CarData
 * hands out pointers into one shared table, which is built again from the store after a relaunch
 * or ResetTable. MarkCarAsOwned changes that table, sorts the garage anew and writes the list. The
 * CarCatalogueTables tests need no store: they pass altered number tables to GenerateCatalogue and
 * compare the message of the exception.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/CarData.h"
#include "content/WorldDifficulty.h"
#include "platform/PlayerPrefs.h"

namespace {

// A car has either a price or a mode it is won in, except car 1, which has neither and is owned
// from the start.
struct CarRow {
  int id;
  int speed;
  int cost;
  std::optional<int> mode;  // difficulty Id the car is won in
  // -1 for a car that is not won in any mode.
  float chance;
};

// These are positions in the difficulty table, so they can be passed to GetDifficulty as they are.
constexpr int EASY = 0, MEDIUM = 1, HARD = 2, ELITE = 3, LEGENDARY = 4;

// The catalogue as the game's design prints it, in creation order.
const CarRow PRINTED_CARS[] = {
    {1, 21, 0, std::nullopt, -1},       {2, 24, 0, EASY, 0.5f},           {3, 28, 0, EASY, 0.25f},
    {4, 33, 0, EASY, 0.15f},            {5, 33, 5000, std::nullopt, -1},  {6, 34, 0, EASY, 0.1f},
    {7, 36, 0, MEDIUM, 0.5f},           {8, 40, 0, MEDIUM, 0.25f},        {9, 45, 0, MEDIUM, 0.15f},
    {10, 45, 25000, std::nullopt, -1},  {11, 46, 0, MEDIUM, 0.1f},        {12, 48, 0, HARD, 0.5f},
    {13, 52, 0, HARD, 0.25f},           {14, 57, 0, HARD, 0.15f},         {15, 57, 40000, std::nullopt, -1},
    {16, 58, 0, HARD, 0.1f},            {17, 60, 0, ELITE, 0.5f},         {18, 64, 0, ELITE, 0.25f},
    {19, 69, 0, ELITE, 0.1f},           {20, 69, 75000, std::nullopt, -1}, {21, 72, 0, LEGENDARY, 0.5f},
    {22, 76, 0, LEGENDARY, 0.25f},      {23, 81, 0, LEGENDARY, 0.1f},     {24, 81, 200000, std::nullopt, -1},
    {25, 59, 0, HARD, 0.09f},           {26, 71, 0, ELITE, 0.09f},        {27, 72, 150000, std::nullopt, -1},
    {28, 86, 400000, std::nullopt, -1}, {29, 89, 500000, std::nullopt, -1}, {30, 83, 0, LEGENDARY, 0.09f},
};

std::vector<int> Ids(const std::vector<CarData*>& cars) {
  std::vector<int> ids;
  for (const CarData* car : cars) ids.push_back(car->GetCarId());
  return ids;
}

class CarCatalogueTest : public ContentTest {};

TEST_F(CarCatalogueTest, GeneratedCatalogueMatchesThePrintedOne) {
  ASSERT_EQ(CarData::GetMaxCarId(), 30);
  for (const CarRow& row : PRINTED_CARS) {
    SCOPED_TRACE("car " + std::to_string(row.id));
    const CarData* car = CarData::GetCarData(row.id);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetCarId(), row.id);
    EXPECT_EQ(car->GetSpeed(), row.speed);
    EXPECT_EQ(car->GetCost(), row.cost);
    EXPECT_EQ(car->IsPurchasable(), row.cost > 0);
    if (row.mode) {
      // Compares addresses, as a car points at the shared difficulty object and holds no copy of
      // it.
      EXPECT_EQ(car->GetTrackMode(), &WorldDifficulty::GetDifficulty(*row.mode));
      EXPECT_TRUE(car->IsUnlockedInTracks());
    } else {
      EXPECT_EQ(car->GetTrackMode(), nullptr);
    }
    EXPECT_FLOAT_EQ(car->GetPrizeChance(), row.chance);
    EXPECT_EQ(car->IsOwned(), row.id == 1);
  }
  EXPECT_EQ(CarData::GetCarData(0), nullptr);
  EXPECT_EQ(CarData::GetCarData(31), nullptr);
}

TEST_F(CarCatalogueTest, FreshInstallGarageOrderAndWinnableCars) {
  // Owned cars come first, then the purchasable ones, then those won in modes, and within a group
  // the slower car leads. That is why car 27 with speed 72 stands before car 24 with speed 81, and
  // car 25 with 59 between 16 and 17.
  EXPECT_EQ(Ids(CarData::GetGarageList()), (std::vector<int>{1, 5, 10, 15, 20, 27, 24, 28, 29, 2, 3, 4, 6, 7, 8, 9, 11,
                                                             12, 13, 14, 16, 25, 17, 18, 19, 26, 21, 22, 23, 30}));
  EXPECT_EQ(Ids(CarData::GetWinnableCars()),
            (std::vector<int>{2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 25, 17, 18, 19, 26, 21, 22, 23, 30}));
  // The 21 winnable cars and the default car 1, which cannot be bought either; the other eight
  // have a price.
  EXPECT_EQ(CarData::GetNonPurchasableCars().size(), 22u);
  EXPECT_FALSE(PlayerPrefs::HasKey("OwnedCars"));
}

TEST_F(CarCatalogueTest, CarsWonInEachMode) {
  const std::vector<int> expected[] = {
      {2, 3, 4, 6}, {7, 8, 9, 11}, {12, 13, 14, 16, 25}, {17, 18, 19, 26}, {21, 22, 23, 30}};
  for (int mode = 0; mode < WorldDifficulty::DIFFICULTIES_COUNT; ++mode) {
    std::vector<int> ids = Ids(CarData::GetUnlockableCarsInMode(WorldDifficulty::GetDifficulty(mode)));
    // Sorted so that the test fixes which cars belong to a mode and leaves their order open.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, expected[mode]) << "mode " << mode;
    // The owned car 1 belongs to no mode, so it completes none.
    EXPECT_FALSE(CarData::UnlockedAllCarsForDifficulty(WorldDifficulty::GetDifficulty(mode)));
  }
}

TEST_F(CarCatalogueTest, GarageListPositions) {
  const CarData* first = CarData::GetCarAtGarageListIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCarId(), 1);
  EXPECT_EQ(CarData::GetCarIndexInGarageList(first), 0);
  EXPECT_EQ(CarData::GetCarIndexInGarageList(CarData::GetCarData(5)), 1);
  // A missing car gives position -1, and a position outside 0 to 29 gives a null car, so neither
  // lookup throws.
  EXPECT_EQ(CarData::GetCarIndexInGarageList(nullptr), -1);
  EXPECT_EQ(CarData::GetCarAtGarageListIndex(30), nullptr);
  EXPECT_EQ(CarData::GetCarAtGarageListIndex(-1), nullptr);
  EXPECT_NE(CarData::GetCarAtGarageListIndex(29), nullptr);
}

TEST_F(CarCatalogueTest, WinningACarStoresOwnershipAndResorts) {
  CarData::MarkCarAsOwned(*CarData::GetCarData(25));
  EXPECT_EQ(Stored("OwnedCars"), "1|25");
  // Ownership outweighs speed and price: car 25 jumps from the middle of the mode cars to directly
  // behind car 1.
  EXPECT_EQ(Ids(CarData::GetGarageList()).at(1), 25);
  EXPECT_EQ(CarData::GetWinnableCars().size(), 20u);

  Relaunch();
  EXPECT_TRUE(CarData::GetCarData(25)->IsOwned());
  EXPECT_EQ(CarData::GetCarAtGarageListIndex(1)->GetCarId(), 25);
}

// Cars 4 and 5 both have speed 33. While unowned they fall into different groups, but once both
// are owned nothing tells them apart, so their order in the garage and in the store is not fixed
// and either one is accepted.
TEST_F(CarCatalogueTest, OwnedCarsOfTheSameSpeedCompareEqual) {
  CarData::MarkCarAsOwned(*CarData::GetCarData(5));
  CarData::MarkCarAsOwned(*CarData::GetCarData(4));
  EXPECT_EQ(CarData::GetCarData(5)->CompareTo(*CarData::GetCarData(4)), 0);
  const std::vector<int> garage = Ids(CarData::GetGarageList());
  const std::vector<int> front = {garage[1], garage[2]};
  EXPECT_TRUE((front == std::vector<int>{5, 4}) || (front == std::vector<int>{4, 5}));
  const std::string stored = Stored("OwnedCars");
  EXPECT_TRUE(stored == "1|5|4" || stored == "1|4|5") << stored;
}

TEST_F(CarCatalogueTest, ModeShares) {
  const WorldDifficulty& hard = WorldDifficulty::GetDifficulty(HARD);
  CarData::MarkCarAsOwned(*CarData::GetCarData(12));
  CarData::MarkCarAsOwned(*CarData::GetCarData(25));
  // Hard gives out the five cars 12, 13, 14, 16 and 25, so owning two of them is 2 / 5 = 0.4.
  EXPECT_FLOAT_EQ(CarData::GetPercentageOfModeFinished(hard), 0.4f);
  EXPECT_EQ(Ids(CarData::GetUnlockedCarsInMode(hard)), (std::vector<int>{12, 25}));
  // The three cars of Hard that were still missing.
  for (int id : {13, 14, 16}) CarData::MarkCarAsOwned(*CarData::GetCarData(id));
  EXPECT_TRUE(CarData::UnlockedAllCarsForDifficulty(hard));
  EXPECT_FLOAT_EQ(CarData::GetPercentageOfModeFinished(hard), 1.0f);
}

TEST_F(CarCatalogueTest, OwnedCarsGroupedByTheHardestModeTheyCanPlay) {
  // A car is listed just under the hardest mode whose top speed it beats. Car 1 has speed 21,
  // above Easy's 20 but not Medium's 32, so it shows under Easy and Medium stays empty.
  EXPECT_EQ(Ids(CarData::GetOwnedCarsWithSpeedsForMaxMode(WorldDifficulty::GetDifficulty(EASY))), std::vector<int>{1});
  EXPECT_TRUE(CarData::GetOwnedCarsWithSpeedsForMaxMode(WorldDifficulty::GetDifficulty(MEDIUM)).empty());
  CarData::MarkCarAsOwned(*CarData::GetCarData(7));   // 36: above Medium's 32, not above Hard's 44
  CarData::MarkCarAsOwned(*CarData::GetCarData(29));  // 89: above everything
  EXPECT_EQ(Ids(CarData::GetOwnedCarsWithSpeedsForMaxMode(WorldDifficulty::GetDifficulty(MEDIUM))), std::vector<int>{7});
  EXPECT_EQ(Ids(CarData::GetOwnedCarsWithSpeedsForMaxMode(WorldDifficulty::GetDifficulty(LEGENDARY))),
            std::vector<int>{29});
}

struct OwnershipCase {
  const char* stored;
  std::vector<int> owned;
};

// A bad entry is skipped and the rest still counts. "6.0" is not taken as car 6, the ids 99, 0 and
// -4 name no car, and 99999999999999 does not fit an int and is dropped, not wrapped to some other
// id. Car 1 is owned in each case, even where the string leaves it out.
TEST_F(CarCatalogueTest, StoredOwnershipListsAreReadSkippingWhatIsUnreadable) {
  const OwnershipCase cases[] = {
      {"1|2|5", {1, 2, 5}},
      {"1|x|3", {1, 3}},
      {"", {1}},
      {"|||", {1}},
      {"2", {1, 2}},  // the default car is owned whatever the store says
      {"7|99|0|-4|12", {1, 7, 12}},
      {"3|6.0|30", {1, 3, 30}},
      {"11||11|", {1, 11}},
      {"99999999999999|9", {1, 9}},
  };
  for (const OwnershipCase& c : cases) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "'");
    PlayerPrefs::SetString("OwnedCars", c.stored);
    // The string has to be in the store before the table is used again, since the ownership is
    // read when the table is rebuilt and no separate load call follows.
    CarData::ResetTable();
    std::vector<int> owned;
    for (int id = 1; id <= CarData::GetMaxCarId(); ++id) {
      if (CarData::GetCarData(id)->IsOwned()) owned.push_back(id);
    }
    EXPECT_EQ(owned, c.owned);
    // Loading alone writes nothing back.
    EXPECT_EQ(Stored("OwnedCars"), c.stored);
  }
}

TEST_F(CarCatalogueTest, OwnershipWrittenBackAfterADamagedListHoldsOnlyValidIds) {
  PlayerPrefs::SetString("OwnedCars", "x|12|99||-3|abc|2");
  // The table is first built here, from the damaged string, so the list written back is made of
  // the valid ids 2 and 12, the default car and the new 5.
  CarData::MarkCarAsOwned(*CarData::GetCarData(5));
  // The owned cars in the garage order they had when 5 was bought: 1, 2, 12, then 5.
  EXPECT_EQ(Stored("OwnedCars"), "1|2|12|5");
  Relaunch();
  const std::vector<int> garage = Ids(CarData::GetGarageList());
  ASSERT_EQ(garage.size(), 30u);
  // The order in the string does not matter after loading: the garage is sorted by speed again,
  // 21, 24, 33 and 48, which puts car 5 ahead of car 12.
  EXPECT_EQ(std::vector<int>(garage.begin(), garage.begin() + 4), (std::vector<int>{1, 2, 5, 12}));
}

// Runs the generation with wrong tables and returns the message it fails with.
std::string GenerationError(const CarData::CatalogueTables& tables) {
  // Only the argument error is caught. Any other exception leaves this function and fails the test
  // that called it.
  try {
    CarData::GenerateCatalogue(tables);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "<no error>";
}

TEST(CarCatalogueTables, TheGameTablesGenerateWithoutError) {
  EXPECT_EQ(CarData::GenerateCatalogue(CarData::CatalogueTables{}).size(), 30u);
}

// Both limits are excluded: 0 and 1 are refused just like 1.5 and -0.125. A slot of carWinChances
// serves several modes, and generation stops at the first bad car, so the message names the car of
// Easy.
TEST(CarCatalogueTables, AWinChanceOutsideZeroToOneIsAnArgumentError) {
  CarData::CatalogueTables tables;
  tables.carWinChances[0] = 1.5f;  // first mode car: id 2
  EXPECT_EQ(GenerationError(tables),
            "The chance of winning a car has to be between 0 and 1, but it was '1.5' for car id '2'.");

  // Back to the game's own tables, so that one value at a time is wrong and the message can only
  // come from it.
  tables = {};
  tables.carWinChances[1] = 0.0f;  // second mode car: id 3
  EXPECT_EQ(GenerationError(tables),
            "The chance of winning a car has to be between 0 and 1, but it was '0' for car id '3'.");

  tables = {};
  tables.endBossWinChance = 1.0f;  // the first boss car: id 25
  EXPECT_EQ(GenerationError(tables),
            "The chance of winning a car has to be between 0 and 1, but it was '1' for car id '25'.");

  tables = {};
  // Slot 3 of a mode is its purchasable car, here car 5, so slot 4 leads to car 6.
  tables.carWinChances[4] = -0.125f;  // slot 4 of Easy: id 6
  EXPECT_EQ(GenerationError(tables),
            "The chance of winning a car has to be between 0 and 1, but it was '-0.125' for car id '6'.");

  tables = {};
  tables.carWinChances[0] = 1.1f;  // shortest form that reads back as the same float, not 1.100000
  EXPECT_EQ(GenerationError(tables),
            "The chance of winning a car has to be between 0 and 1, but it was '1.1' for car id '2'.");
}

TEST(CarCatalogueTables, AModeCarTooSlowForItsModeIsAnArgumentError) {
  CarData::CatalogueTables tables;
  // The table holds what is added to the top speed of the mode: 20 + 0 = 20, and a car has to be
  // faster than that top speed, not equal to it.
  tables.carSpeedsToAdd[0] = 0;  // car 2 would drive 20 in Easy, whose top speed is 20
  EXPECT_EQ(GenerationError(tables),
            "A car unlocked during a track mode needs to be able to play at least that mode. Car id: 2, Speed: 20, "
            "track mode max speed: 20.");

  tables = {};
  // 20 - 3 = 17, reported for car 3 because the first slot has its valid value again.
  tables.carSpeedsToAdd[1] = -3;  // car 3: 17 in Easy
  EXPECT_EQ(GenerationError(tables),
            "A car unlocked during a track mode needs to be able to play at least that mode. Car id: 3, Speed: 17, "
            "track mode max speed: 20.");
}

// Car 2 breaks both rules at once, so the message shows which check runs first.
TEST(CarCatalogueTables, TheChanceIsCheckedBeforeTheSpeed) {
  CarData::CatalogueTables tables;
  tables.carSpeedsToAdd[0] = 0;
  tables.carWinChances[0] = 2.0f;
  EXPECT_EQ(GenerationError(tables),
            "The chance of winning a car has to be between 0 and 1, but it was '2' for car id '2'.");
}

TEST(CarCatalogueTables, PurchasableCarsAreNotValidated) {
  CarData::CatalogueTables tables;
  // In a slot with a mode this value would fail the speed check for any difficulty.
  tables.carSpeedsToAdd[3] = -50;  // the purchasable slot: no mode, no check
  EXPECT_EQ(CarData::GenerateCatalogue(tables).size(), 30u);
}

}  // namespace
