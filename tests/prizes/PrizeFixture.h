#pragma once
// A fresh install with English digit grouping, and the prize manager made the way the menu scene
// makes it: from whatever the store holds when it is created.

#include <locale>
#include <string>

#include "content/CarData.h"
#include "content/VehicleAbility.h"
#include "content/World.h"
#include "content/ContentFixture.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "prizes/PrizeManager.h"
#include "prizes/Rewards.h"

// English digit grouping; the machine's C library has no English locale of its own.
struct CommaGrouping : std::numpunct<char> {
  char do_thousands_sep() const override { return ','; }
  std::string do_grouping() const override { return "\3"; }
};

class PrizeTest : public ContentTest {
 protected:
  static constexpr int FIRST_WORLD = 0;  // Easy (opponents 8 to 20, coins 400 to 1000), one prize
  static constexpr int FOUR_PRIZE_WORLD = 7;  // Medium (opponents 20 to 32, coins 1000 to 1600)

  void SetUp() override {
    ContentTest::SetUp();
    previousLocale = std::locale::global(std::locale(std::locale::classic(), new CommaGrouping));
  }
  void TearDown() override {
    std::locale::global(previousLocale);
    ContentTest::TearDown();
  }

  // The prize manager created over a store holding this reward chance.
  PrizeManager& CreateManager(float storedChance) {
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, storedChance);
    return CreateManager();
  }
  PrizeManager& CreateManager() { return SceneObject::Create("_PrizeManager").AddComponent<PrizeManager>(); }

  // Wins special prizes of the world until only `left` remain.
  static void LeavePrizes(World& world, int left) {
    WorldProgress& progress = world.GetWorldProgress();
    while (world.GetUnlockableRewards() - progress.GetRewardsUnlocked() > left) progress.IncrementAndSaveRewardsUnlocked();
  }

  static void OwnEverythingWinnable() {
    for (CarData* car : CarData::GetWinnableCars()) CarData::MarkCarAsOwned(*car);
    for (VehicleAbility* ability : VehicleAbility::GetWinnableAbilities()) ability->SetUnlocked(true);
  }

  static World& FirstWorld() { return World::GetWorld(FIRST_WORLD); }
  // Its required chance is 0.5, 0.25, 0.15 and 0.1 with 4, 3, 2 and 1 special prizes left.
  static World& FourPrizeWorld() { return World::GetWorld(FOUR_PRIZE_WORLD); }

  std::locale previousLocale;
};
