/*
 * Covers the player state that the start-up restores: the selected car, the coin balance and,
 * through a Global component, both of these together with abilities, settings and rewarded videos.
 * The tests write raw values into PlayerPrefs, call the loader concerned and compare the state in
 * memory and the log lines with what is expected. Bad values turn into a usable state, the default
 * car or 0 coins, with one log line. Ownership has to be loaded before the selected car, because
 * the selection is checked against it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/CarData.h"
#include "content/CarSettings.h"
#include "content/CoinsManager.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/VehicleAbility.h"
#include "engine/core/Engine.h"
#include "platform/Advertisement.h"
#include "platform/Config.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"

namespace {

class SelectedVehicleTest : public ContentTest {};

// Two kinds of fallback have different messages: 29 is a real car that is not owned, while 31, 0
// and -7 name no car at all. An absent key is the normal fresh install and logs nothing.
TEST_F(SelectedVehicleTest, StoredCarIdsAreReadOrFallBackToTheDefaultCarLogged) {
  // Cars 5 and 30 are owned; 29 (the 500,000-coin car) is not.
  PlayerPrefs::SetString("OwnedCars", "1|5|30");
  CarData::LoadOwnership();
  const struct {
    std::optional<int> stored;
    int expected;
    const char* log;  // the start of the one log line, or nothing
  } cases[] = {{std::nullopt, 1, nullptr},
               {5, 5, nullptr},
               {30, 30, nullptr},
               {29, 1, "Store: selected_vehicle_id selects car 29, which is not owned; driving the default car"},
               {31, 1, "Store: selected_vehicle_id names no car (31)"},
               {0, 1, "Store: selected_vehicle_id names no car (0)"},
               {-7, 1, "Store: selected_vehicle_id names no car (-7)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    if (c.stored) {
      PlayerPrefs::SetInt("selected_vehicle_id", *c.stored);
    } else {
      PlayerPrefs::DeleteKey("selected_vehicle_id");
    }
    engine::Engine::TakeLogLines();
    GarageManager::LoadSelectedVehicle();
    EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), c.expected);
    const std::vector<std::string> lines = engine::Engine::TakeLogLines();
    if (!c.log) {
      // The message after << is evaluated only when the check fails, which is when there is a
      // line, so front() is never called on an empty list.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind(c.log, 0), 0u) << lines[0];
    }
  }
}

TEST_F(SelectedVehicleTest, SelectingStoresTheIdAtOnce) {
  // Owned first: after the relaunch, loading would otherwise turn down car 12 and fall back to the
  // default car.
  CarData::MarkCarAsOwned(*CarData::GetCarData(12));
  GarageManager::SetSelectedVehicle(*CarData::GetCarData(12));
  EXPECT_EQ(PlayerPrefs::GetInt("selected_vehicle_id", -1), 12);
  // Compares addresses: the selection is the entry of the car table itself, not a copy of it.
  EXPECT_EQ(&GarageManager::GetSelectedVehicle(), CarData::GetCarData(12));
  Relaunch();
  GarageManager::LoadSelectedVehicle();
  EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), 12);
}

class CoinsTest : public ContentTest {};

TEST_F(CoinsTest, AStoredBalanceBelowZeroReadsAsZeroLogged) {
  // The second value is the least 32-bit int, written as a difference because 2147483648 does not
  // fit an int before the minus is applied.
  for (const int stored : {-1, -2147483647 - 1}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt("API_ID", stored);
    engine::Engine::TakeLogLines();
    CoinsManager::LoadCoins();
    EXPECT_EQ(CoinsManager::GetCoins(), 0);
    EXPECT_EQ(engine::Engine::TakeLogLines(),
              std::vector<std::string>{"Store: the coin balance " + std::to_string(stored) + " is below 0; starting from 0"});
  }
  PlayerPrefs::SetInt("API_ID", 0);
  CoinsManager::LoadCoins();
  EXPECT_EQ(CoinsManager::GetCoins(), 0);
  EXPECT_TRUE(engine::Engine::TakeLogLines().empty()) << "0 is a balance like any other";
}

// The second argument decides whether the balance is stored. The 40 stays in memory until the
// prize is added, and then the whole 1040 is written, not just the 1000.
TEST_F(CoinsTest, BalanceIsLoadedAddedAndStoredOnlyWhenAsked) {
  CoinsManager::LoadCoins();
  EXPECT_EQ(CoinsManager::GetCoins(), 0);
  CoinsManager::AddCoins(40, false);  // a coin picked up in a run
  EXPECT_EQ(CoinsManager::GetCoins(), 40);
  EXPECT_FALSE(PlayerPrefs::HasKey("API_ID"));
  CoinsManager::AddCoins(1000, true);  // a prize
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID", -1), 1040);
  CoinsManager::AddCoins(-5000, true);  // more than there is
  EXPECT_EQ(CoinsManager::GetCoins(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID", -1), 0);

  CoinsManager::AddCoins(6000, true);
  Relaunch();
  CoinsManager::LoadCoins();
  EXPECT_EQ(CoinsManager::GetCoins(), 6000);
}

// Adding 3400 to a balance 10 below the largest int would overflow, which is undefined for signed
// numbers in C++, so the sum has to stop at the limit.
TEST_F(CoinsTest, TheBalanceNeitherWrapsNorGoesNegative) {
  PlayerPrefs::SetInt("API_ID", std::numeric_limits<int>::max() - 10);
  CoinsManager::LoadCoins();
  CoinsManager::AddCoins(3400, true);
  EXPECT_EQ(CoinsManager::GetCoins(), std::numeric_limits<int>::max());
  // The least int has no positive counterpart, so it cannot simply be negated. Here the true sum
  // is 2147483647 - 2147483648 = -1, which becomes 0.
  CoinsManager::AddCoins(std::numeric_limits<int>::min(), false);
  EXPECT_EQ(CoinsManager::GetCoins(), 0);

  PlayerPrefs::SetInt("API_ID", -300);
  CoinsManager::LoadCoins();
  EXPECT_EQ(CoinsManager::GetCoins(), 0);
}

// The surviving Global of the first menu scene loads the player's state.
class StartUpLoadingTest : public ContentTest {
 protected:
  Global& CreateGlobal() {
    Global& global = SceneObject::Create("Global").AddComponent<Global>();
    // One frame lets the new component start, so the state is loaded by the time this returns.
    RunFrames(1);
    return global;
  }
};

TEST_F(StartUpLoadingTest, TheSurvivingGlobalLoadsTheStoredState) {
  PlayerPrefs::SetString("UnlockedAbilities", "1,4");
  PlayerPrefs::SetInt("API_ID", 1250);
  PlayerPrefs::SetString("OwnedCars", "1|7");
  PlayerPrefs::SetInt("selected_vehicle_id", 7);
  PlayerPrefs::SetString("CarSettings", "1,-1,4");

  CreateGlobal();
  EXPECT_TRUE(Global::endlessGame);
  EXPECT_TRUE(VehicleAbility::GetAbility(1)->IsUnlocked());
  EXPECT_TRUE(VehicleAbility::GetAbility(4)->IsUnlocked());
  EXPECT_FALSE(VehicleAbility::GetAbility(0)->IsUnlocked());
  EXPECT_EQ(CoinsManager::GetCoins(), 1250);
  EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), 7);
  EXPECT_TRUE(GarageManager::GetSelectedVehicle().IsOwned());
  ASSERT_NE(Global::carSettings, nullptr);
  // The settings give back the very string they were read from, empty camera slot included.
  EXPECT_EQ(Global::carSettings->ToStoredString(), "1,-1,4");
}

// Names the config entry and not the id, so the expected value follows the config when an id there
// changes.
struct PlatformGameId {
  RuntimePlatform platform;
  const char* configKey;
};

class RewardedVideoGameIdTest : public StartUpLoadingTest, public ::testing::WithParamInterface<PlatformGameId> {};

TEST_P(RewardedVideoGameIdTest, RewardedVideosGetTheGameIdOfThisPlatform) {
  // The fixture has already started an engine. The platform is chosen at the start, so that engine
  // is shut down and another started for the platform of this case.
  engine::Engine::Shutdown();
  StartEngine(1, GetParam().platform);
  ASSERT_TRUE(Advertisement::IsSupported());
  CreateGlobal();
  EXPECT_TRUE(Advertisement::IsInitialized());
  EXPECT_EQ(Advertisement::GetGameId(), Config::GetString(GetParam().configKey));
  // Two empty strings would also pass the comparison above, so a missing id has to be ruled out
  // separately.
  EXPECT_FALSE(Advertisement::GetGameId().empty());
}

// iOS has its own id, and so has the page in a browser; the desktop and Android share the other.
INSTANTIATE_TEST_SUITE_P(Platforms, RewardedVideoGameIdTest,
                         ::testing::Values(PlatformGameId{RuntimePlatform::HEADLESS, "advertising.gameIdOther"},
                                           PlatformGameId{RuntimePlatform::ANDROID, "advertising.gameIdOther"},
                                           PlatformGameId{RuntimePlatform::IPHONE, "advertising.gameIdIos"},
                                           PlatformGameId{RuntimePlatform::WEBGL, "advertising.gameIdWeb"}));

// The first Global has loaded everything and set endlessGame. A second one that loaded again would
// lose the 75 unstored coins and set the flag back to true.
TEST_F(StartUpLoadingTest, ALaterCopyReloadsNothing) {
  CreateGlobal();
  CoinsManager::AddCoins(75, false);  // picked up in a run, not stored yet
  Global::endlessGame = false;
  CreateGlobal();
  RunFrames(1);
  EXPECT_EQ(CoinsManager::GetCoins(), 75);
  EXPECT_FALSE(Global::endlessGame);
}

}  // namespace
