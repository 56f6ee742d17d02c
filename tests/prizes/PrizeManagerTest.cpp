/*
 * Checks how the prize manager turns a stored chance and a world into a race's rewards, and what
 * it writes back. A test puts values into PlayerPrefs first, because the manager reads them when
 * it is created; then StoreRewards builds the bundle that the checks look at. The flag of
 * StoreRewards tells new rewards, which drop the options taken, from the same rewards built again.
 * A finished race is played by setting FinishingPosition and calling GiveReward. Worlds, cars and
 * coins are shared by the whole process, so tests with several cases reset or relaunch in between.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/CoinsManager.h"
#include "content/Global.h"
#include "content/Popups.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "prizes/CarReward.h"
#include "prizes/CoinReward.h"
#include "prizes/PrizeFixture.h"
#include "prizes/VehicleAbilityReward.h"
#include "support/FaultyDisk.h"

namespace {

using PrizeManagerTest = PrizeTest;

// Gives -1 for anything but coins, which differs from the 0 of a coin reward for a low place, so a
// garage reward in a slot cannot pass for an empty prize.
int AmountOf(const std::shared_ptr<Reward>& reward) {
  const auto* coins = dynamic_cast<const CoinReward*>(reward.get());
  return coins ? coins->GetAmount() : -1;
}

// Stands in for the menu scene's information popup.
struct RecordingInfoPopup : IInfoPopup {
  void OpenInfoPopup(const std::string& text, std::function<void()> onClose) override {
    texts.push_back(text);
    EXPECT_FALSE(onClose) << "no close action";
  }
  // Keeps the texts in order, so a test can check how often the popup was opened as well as what
  // it said.
  std::vector<std::string> texts;
};

// Cars and abilities both count, since the cast asks for their common base.
bool IsGarageReward(const std::shared_ptr<Reward>& reward) { return dynamic_cast<const GarageReward*>(reward.get()) != nullptr; }

// The chance against the world's required chance: the garage reward outright up to the required
// chance, as the "SPECIAL Reward" option up to 2.5 times it, not at all above.
TEST_F(PrizeManagerTest, TheRewardChanceAgainstTheRequiredChanceDecidesTheGarageReward) {
  // nextafter toward infinity gives the very next float above a limit, so the cases show that the
  // limit itself still belongs to the lower range.
  const float above = std::numeric_limits<float>::infinity();
  const struct {
    // With one prize left the option reaches from just above 0.1 to 2.5 x 0.1 = 0.25, and both
    // ends are tried. With four left it would reach to 1.25, so it is there for the chances from
    // just above 0.5 up to 1.
    int prizesLeft;  // 4: required 0.5; 1: required 0.1
    float chance;
    bool outright;
    bool optional;
    float difficulty;
  } cases[] = {
      {4, 0.3f, true, false, 0.5f},                              // garage race at 1 - required
      {4, 0.5f, true, false, 0.5f},                              // equal to the required chance
      {4, std::nextafter(0.5f, above), false, true, 0.5f},       // just above: only the option
      {4, 0.8f, false, true, 0.2f},                              // a coin race at 1 - chance
      {4, 1.0f, false, true, 0.0f},                              // 2.5 times 0.5 is above any chance
      {1, 0.1f, true, false, 0.9f},
      {1, 0.2f, false, true, 0.8f},
      {1, 0.25f, false, true, 0.75f},                            // 2.5 times the required chance
      {1, std::nextafter(0.25f, above), false, false, 0.75f},    // just above it
      {1, 0.3f, false, false, 0.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prizesLeft << " prizes left, chance " << c.chance);
    // LeavePrizes can only win prizes and never gives them back, so each case has to start from a
    // reset state.
    ResetGameState();
    LeavePrizes(FourPrizeWorld(), c.prizesLeft);
    PrizeManager& prizes = CreateManager(c.chance);
    prizes.StoreRewards(FourPrizeWorld(), false);
    const Rewards& rewards = *prizes.GetStoredRaceRewards();
    EXPECT_EQ(IsGarageReward(rewards.GetRewards()[0]), c.outright);
    EXPECT_EQ(rewards.GetOptionalGarageReward() != nullptr, c.optional);
    EXPECT_NEAR(rewards.GetDifficulty(), c.difficulty, 1e-6f);
    EXPECT_EQ(prizes.HasOptionalGarageReward(), c.optional);
    if (c.outright) {
      EXPECT_EQ(rewards.GetRewards()[0], prizes.GetNextGarageReward()) << "the pending reward itself";
    }
    // The frame is run so that the destroyed manager is gone before the next case creates one
    // under the same name. The references into it must not be used from here on.
    SceneObject::Destroy(prizes.GetSceneObject());
    RunFrames(1);
  }
}

TEST_F(PrizeManagerTest, TakingTheSpecialRewardMakesItAGarageRaceAndKeepsTheOptionInTheBundle) {
  PrizeManager& prizes = CreateManager(0.8f);
  prizes.StoreRewards(FourPrizeWorld(), false);
  // A shared pointer of its own lets the checks below compare the very same object after the
  // bundle has been rebuilt.
  const std::shared_ptr<GarageReward> optional = prizes.GetStoredRaceRewards()->GetOptionalGarageReward();
  ASSERT_NE(optional, nullptr);
  prizes.ReplaceFirstRewardWithOptionalGarageReward(FourPrizeWorld());
  const Rewards& rewards = *prizes.GetStoredRaceRewards();
  EXPECT_EQ(rewards.GetRewards()[0], optional);
  EXPECT_EQ(rewards.GetOptionalGarageReward(), optional);
  // Now as hard as an outright garage race, 1 - 0.5 = 0.5, where the coin race before was 1 - 0.8
  // = 0.2.
  EXPECT_NEAR(rewards.GetDifficulty(), 0.5f, 1e-6f);
  EXPECT_FALSE(prizes.HasOptionalGarageReward()) << "taken";
  EXPECT_FALSE(prizes.CanMultiplyCoinReward()) << "a bundle with an optional reward never offers coins";
  prizes.StoreRewards(FourPrizeWorld(), false);
  EXPECT_EQ(prizes.GetStoredRaceRewards()->GetRewards()[0], optional) << "rebuilding keeps the option taken";
  // The chance is still 0.8, above the required 0.5, so without the option the first place falls
  // back to coins.
  prizes.StoreRewards(FourPrizeWorld(), true);
  EXPECT_FALSE(IsGarageReward(prizes.GetStoredRaceRewards()->GetRewards()[0])) << "new rewards reset it";
}

TEST_F(PrizeManagerTest, CoinAmountsFollowThePlaceAndTheCoinsOption) {
  const WorldDifficulty& easy = *FirstWorld().difficulty;  // coins 400 to 1000
  // Halfway from 400 to 1000 is 700 for the first place, and each of the next two places gets half
  // of the one before: 350, then 175. Places count from 1, and from the fourth on the reward is a
  // coin reward of 0, not null.
  const int expected[] = {700, 350, 175, 0, 0};
  for (int place = 1; place <= 5; ++place) EXPECT_EQ(PrizeManager::GetCoinReward(easy, 0.5f, place)->GetAmount(), expected[place - 1]);

  // Above 2.5 times the required 0.1: a coin race at 1 - chance.
  PrizeManager& prizes = CreateManager(0.5f);
  prizes.StoreRewards(FirstWorld(), false);
  std::vector<int> amounts;
  for (const auto& reward : prizes.GetStoredRaceRewards()->GetRewards()) amounts.push_back(AmountOf(reward));
  EXPECT_EQ(amounts, (std::vector<int>{700, 350, 175}));
  // Holding the old bundle keeps it alive, so its amounts can be compared once MultiplyCoinReward
  // has put a new bundle in its place.
  const std::shared_ptr<Rewards> before = prizes.GetStoredRaceRewards();
  prizes.MultiplyCoinReward(FirstWorld());
  amounts.clear();
  for (const auto& reward : prizes.GetStoredRaceRewards()->GetRewards()) amounts.push_back(AmountOf(reward));
  // Five times each place: 5 x 700, 5 x 350 and 5 x 175.
  EXPECT_EQ(amounts, (std::vector<int>{3500, 1750, 875}));
  EXPECT_EQ(AmountOf(before->GetRewards()[0]), 700) << "another bundle keeps its own coins";
  EXPECT_FALSE(prizes.CanMultiplyCoinReward()) << "taken";
}

TEST_F(PrizeManagerTest, TheCoinsOptionOnAGarageRaceMultipliesOnlySecondAndThirdPlace) {
  PrizeManager& prizes = CreateManager(0.5f);  // a garage race at 0.5: coins 1300, 650, 325
  // The chance equals the required 0.5 with four prizes left, so the first place is a garage
  // reward and has no coins to multiply. The other two become 5 x 650 = 3250 and 5 x 325 = 1625.
  prizes.StoreRewards(FourPrizeWorld(), false);
  ASSERT_TRUE(prizes.CanMultiplyCoinReward());
  prizes.MultiplyCoinReward(FourPrizeWorld());
  const auto& slots = prizes.GetStoredRaceRewards()->GetRewards();
  EXPECT_TRUE(IsGarageReward(slots[0]));
  EXPECT_EQ(AmountOf(slots[1]), 3250);
  EXPECT_EQ(AmountOf(slots[2]), 1625);
}

TEST_F(PrizeManagerTest, OpponentSpeedsAndTheFinishScoreComeFromTheRaceDifficulty) {
  PrizeManager& prizes = CreateManager(0.5f);  // a coin race at difficulty 0.5 in speeds 8 to 20
  prizes.StoreRewards(FirstWorld(), false);
  // Opponent 0 is the fastest, at 8 + 0.5 x (20 - 8) = 14. The next two are 2 slower each, the
  // fourth another 1.5, and the rest 0.5 each, down to 5.
  const float expected[] = {14, 12, 10, 8.5f, 8, 7.5f, 7, 6.5f, 6, 5.5f, 5};
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(prizes.GetOpponentSpeedForRaceRewards(i), expected[i]) << i;
  EXPECT_FLOAT_EQ(prizes.GetFastestOpponentSpeedForRaceRewards(), 14.0f);
  // Seven times the fastest opponent's speed, 7 x 14; the easiest race below gives 7 x 8 = 56 in
  // the same way.
  EXPECT_EQ(prizes.GetRaceFinishScore(), 98);

  // The easiest race there is, difficulty 0: the slow end is held at 1.
  Relaunch();
  PrizeManager& easiest = CreateManager(1.0f);
  easiest.StoreRewards(FirstWorld(), false);
  // The same steps down from 8. Without the lower bound the eighth opponent would have 0.5 and the
  // last one -1, which would drive backwards.
  const float slowest[] = {8, 6, 4, 2.5f, 2, 1.5f, 1, 1, 1, 1, 1};
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(easiest.GetOpponentSpeedForRaceRewards(i), slowest[i]) << i;
  EXPECT_EQ(easiest.GetRaceFinishScore(), 56);
}

TEST_F(PrizeManagerTest, StoredValuesLoadAsThePendingRewardAndChance) {
  // A known ability wins over a stored car, but an unknown one does not hide the car: 42 with car
  // 5 still gives car 5.
  const struct {
    const char* name;
    int storedCar;
    int storedAbility;
    int expectedCar;      // -1: not a car reward
    int expectedAbility;  // -1: not an ability reward
  } cases[] = {
      {"a car", 5, -1, 5, -1},
      {"an ability", -1, 2, -1, 2},
      {"an ability over a car", 5, 2, -1, 2},
      {"an unknown car", 99, -1, -1, -1},
      {"an unknown ability keeps the car", 5, 42, 5, -1},
      {"nothing", -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A relaunch keeps the store, so both keys are written in every case, even as -1; otherwise
    // the values of the case before would still be loaded.
    Relaunch();
    PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, c.storedCar);
    PlayerPrefs::SetInt(PrizeManager::NEXT_ABILITY_REWARD, c.storedAbility);
    const PrizeManager& prizes = CreateManager(0.25f);
    // A dynamic_cast of null gives null, so a manager with no pending reward comes out as -1 for
    // both kinds.
    const auto* car = dynamic_cast<const CarReward*>(prizes.GetNextGarageReward().get());
    const auto* ability = dynamic_cast<const VehicleAbilityReward*>(prizes.GetNextGarageReward().get());
    EXPECT_EQ(car ? car->GetCarData().GetCarId() : -1, c.expectedCar);
    EXPECT_EQ(ability ? ability->GetAbility().GetId() : -1, c.expectedAbility);
    EXPECT_FLOAT_EQ(prizes.GetRewardChance(), 0.25f);
  }
}

// The options are the stored rewards' own only when stored with their chance: a chance drawn
// since (a game stopped between the new chance and its fresh options) takes none of them.
TEST_F(PrizeManagerTest, StoredOptionsCountOnlyForTheChanceTheyWereTakenWith) {
  // The text is the chance, a bar, then option names split by commas. Options stored for 0.5 do
  // not count at 0.25, nor does a text without chance and bar. An unknown name is passed over
  // while its neighbours count: "coins,fast" still gives coins. The retry column says whether one
  // is still offered, so it is the opposite of "retried".
  const struct {
    const char* stored;
    float chance;
    bool coins, special, retry;
  } cases[] = {
      {"0.25|coins,special,retried", 0.25f, true, true, false},
      {"0.25|retried", 0.25f, false, false, false},
      {"0.25|", 0.25f, false, false, true},
      {"0.5|coins", 0.25f, false, false, true},
      {"0.25|coins,fast", 0.25f, true, false, true},
      {"coins", 0.25f, false, false, true},
      {"0.25|coins", -1.0f, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Relaunch();
    PlayerPrefs::SetString(PrizeManager::REWARD_OPTIONS_KEY, c.stored);
    // A chance of -1 is replaced by a drawn one, so in the last case the options stored for 0.25
    // belong to another chance and are dropped.
    PrizeManager& prizes = CreateManager(c.chance);
    prizes.StoreRewards(FirstWorld(), false);
    EXPECT_EQ(prizes.CoinRewardMultiplied(), c.coins);
    EXPECT_EQ(prizes.OptionalGarageRewardEnabled(), c.special);
    EXPECT_EQ(prizes.CanRetryForReward(), c.retry);
  }
  // Taken and stored, then dropped with new rewards.
  Relaunch();
  PrizeManager& prizes = CreateManager(0.5f);
  prizes.StoreRewards(FirstWorld(), false);
  prizes.MultiplyCoinReward(FirstWorld());
  prizes.RetryForRewardStarted();
  EXPECT_EQ(PlayerPrefs::GetString(PrizeManager::REWARD_OPTIONS_KEY, ""), "0.5|coins,retried");
  // The chance after this call is not known beforehand, so the expected text is formatted from the
  // stored one, with nothing after the bar.
  prizes.StoreNewRewards(FirstWorld());
  EXPECT_EQ(PlayerPrefs::GetString(PrizeManager::REWARD_OPTIONS_KEY, ""),
            fmt::format("{}|", PlayerPrefs::GetFloat(PrizeManager::REWARD_CHANCE_KEY, -1.0f)));
}

TEST_F(PrizeManagerTest, AnAbsentNegativeOrDamagedChanceIsDrawnAfreshAndStored) {
  // NaN compares false with everything, so a test for below zero alone would let it through.
  // Infinity counts as damaged and is drawn afresh, not cut down to 1 like a finite value that is
  // too large.
  const float cases[] = {-1.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (float stored : cases) {
    SCOPED_TRACE(stored);
    Relaunch();
    const PrizeManager& prizes = CreateManager(stored);
    EXPECT_GE(prizes.GetRewardChance(), 0.0f);
    EXPECT_LT(prizes.GetRewardChance(), 1.0f);
    // The drawn chance is written back at once; otherwise each launch would draw another one.
    EXPECT_EQ(PlayerPrefs::GetFloat(PrizeManager::REWARD_CHANCE_KEY, -1.0f), prizes.GetRewardChance());
  }
  Relaunch();
  // 0 is the lowest valid chance and must not be mistaken for an absent one.
  EXPECT_FLOAT_EQ(CreateManager(0.0f).GetRewardChance(), 0.0f) << "a stored 0 is kept";
}

TEST_F(PrizeManagerTest, AStoredChanceAboveOneIsOneAndItsRewardsStayInRange) {
  // 3.0e38 is near the top of the float range but finite, so it becomes 1 just as 1.5 does. Left
  // as it was, 1 - chance would make the difficulty negative.
  for (float stored : {1.5f, 3.0e38f}) {
    SCOPED_TRACE(stored);
    Relaunch();
    PrizeManager& prizes = CreateManager(stored);
    EXPECT_FLOAT_EQ(prizes.GetRewardChance(), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrizeManager::REWARD_CHANCE_KEY, -1.0f), 1.0f);
    prizes.StoreRewards(FirstWorld(), false);
    const Rewards& rewards = *prizes.GetStoredRaceRewards();
    EXPECT_GE(rewards.GetDifficulty(), 0.0f);
    EXPECT_LE(rewards.GetDifficulty(), 1.0f);
  }
}

TEST_F(PrizeManagerTest, TheSearchStoresAPendingRewardThatStaysUntilItIsWon) {
  // Equal to the first world's required chance with its one prize left, so a garage reward has to
  // be found.
  PrizeManager& prizes = CreateManager(0.1f);
  prizes.StoreRewards(FirstWorld(), false);
  const std::shared_ptr<GarageReward> pending = prizes.GetNextGarageReward();
  ASSERT_NE(pending, nullptr);
  const auto* car = dynamic_cast<const CarReward*>(pending.get());
  const auto* ability = dynamic_cast<const VehicleAbilityReward*>(pending.get());
  // One key holds the id and the other is written as -1. The default of -2 tells a key that was
  // never written from one that was cleared.
  EXPECT_EQ(PlayerPrefs::GetInt(PrizeManager::NEXT_CAR_REWARD, -2), car ? car->GetCarData().GetCarId() : -1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrizeManager::NEXT_ABILITY_REWARD, -2), ability ? ability->GetAbility().GetId() : -1);
  prizes.StoreRewards(FirstWorld(), true);
  EXPECT_EQ(prizes.GetStoredRaceRewards()->GetRewards()[0], pending) << "the same rewards again";

  // After a relaunch the stored reward is the pending one again.
  const std::string description = pending->GetDescription();
  const int storedCar = PlayerPrefs::GetInt(PrizeManager::NEXT_CAR_REWARD, -2);
  const int storedAbility = PlayerPrefs::GetInt(PrizeManager::NEXT_ABILITY_REWARD, -2);
  Relaunch();
  // Created without a chance, so that it works only from what the first manager left in the store.
  // It makes a new reward object, which is why the description is compared and not the pointer.
  PrizeManager& relaunched = CreateManager();
  relaunched.StoreRewards(FirstWorld(), false);
  EXPECT_EQ(PlayerPrefs::GetInt(PrizeManager::NEXT_CAR_REWARD, -2), storedCar);
  EXPECT_EQ(PlayerPrefs::GetInt(PrizeManager::NEXT_ABILITY_REWARD, -2), storedAbility);
  EXPECT_EQ(relaunched.GetStoredRaceRewards()->GetRewards()[0]->GetDescription(), description);
}

TEST_F(PrizeManagerTest, WithNothingWinnableTheRaceIsACoinRaceAndBothKeysAreCleared) {
  OwnEverythingWinnable();
  // A pending car is stored although nothing is left to win. It must be dropped and its key
  // cleared, not offered again.
  PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, 5);
  PrizeManager& prizes = CreateManager(0.1f);
  prizes.StoreRewards(FirstWorld(), false);
  const Rewards& rewards = *prizes.GetStoredRaceRewards();
  EXPECT_FALSE(IsGarageReward(rewards.GetRewards()[0]));
  EXPECT_EQ(rewards.GetOptionalGarageReward(), nullptr);
  // A chance of 0.1 would give a garage race here, but with coins in its place the difficulty is 1
  // - chance = 0.9.
  EXPECT_NEAR(rewards.GetDifficulty(), 0.9f, 1e-6f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrizeManager::NEXT_CAR_REWARD, -2), -1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrizeManager::NEXT_ABILITY_REWARD, -2), -1);
}

TEST_F(PrizeManagerTest, EasierRewardsMakeACoinRaceOneTenthEasierWithFreshOptions) {
  PrizeManager& prizes = CreateManager(0.3f);  // a garage race at 0.5
  prizes.StoreRewards(FourPrizeWorld(), false);
  prizes.MultiplyCoinReward(FourPrizeWorld());
  ASSERT_TRUE(prizes.CanGetEasierRewards(*prizes.GetStoredRaceRewards()));
  prizes.StoreEasierRewards(FourPrizeWorld());
  // The step is taken from the difficulty, not from the old chance: the garage race at 0.5 becomes
  // 0.4, and the chance 1 - 0.4 = 0.6 rather than 0.3 + 0.1. That is above the required 0.5, so
  // the first place now gives coins.
  EXPECT_FLOAT_EQ(prizes.GetRewardChance(), 0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrizeManager::REWARD_CHANCE_KEY), 0.6f);
  const Rewards& rewards = *prizes.GetStoredRaceRewards();
  EXPECT_FALSE(IsGarageReward(rewards.GetRewards()[0]));
  EXPECT_NEAR(rewards.GetDifficulty(), 0.4f, 1e-6f);
  EXPECT_FALSE(prizes.CoinRewardMultiplied()) << "the options start again";

  // From 0.1 the difficulty reaches 0, the chance 1, and it is offered no more.
  Relaunch();
  PrizeManager& coinRace = CreateManager(0.9f);
  coinRace.StoreRewards(FirstWorld(), false);
  coinRace.StoreEasierRewards(FirstWorld());
  EXPECT_FLOAT_EQ(coinRace.GetRewardChance(), 1.0f);
  EXPECT_NEAR(coinRace.GetStoredRaceRewards()->GetDifficulty(), 0.0f, 1e-6f);
  EXPECT_FALSE(coinRace.CanGetEasierRewards(*coinRace.GetStoredRaceRewards()));
}

TEST_F(PrizeManagerTest, TheCoinsOptionIsOfferedByTwoDigitsOfTheChance) {
  // The third and fourth decimals decide: 0.12095 has 09 and 0.12105 has 10, which offer the
  // option; 0.12115 has 11 and 0.3456 has 56, which do not. The 5 in the fifth decimal keeps the
  // values near the edge clear of float rounding.
  const struct {
    float chance;
    bool offered;
  } cases[] = {{0.12095f, true}, {0.12105f, true}, {0.12115f, false}, {0.3456f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    Relaunch();
    PrizeManager& prizes = CreateManager(c.chance);  // garage races, without an optional reward
    prizes.StoreRewards(FourPrizeWorld(), false);
    EXPECT_EQ(prizes.CanMultiplyCoinReward(), c.offered);
  }
}

TEST_F(PrizeManagerTest, EachOptionTakenStaysWhileTheRewardsAreRebuiltAndGoesWithNewOnes) {
  struct Option {
    const char* name;
    float chance;  // one that offers the option in the four-prize world
    void (*take)(PrizeManager&);
    // For the retry, taken is read as no longer offered. This works only while FinishingPosition
    // is not 1, since a first place also takes the offer away.
    bool (*taken)(const PrizeManager&);
  };
  // The lambdas capture nothing, so they convert to the plain function pointers of Option. Each
  // chance is picked for its option: 0.12095 for its digits 09, and 0.8 because it lies above the
  // required 0.5.
  const Option options[] = {
      {"Coins x 5", 0.12095f, [](PrizeManager& p) { p.MultiplyCoinReward(FourPrizeWorld()); },
       [](const PrizeManager& p) { return p.CoinRewardMultiplied(); }},
      {"SPECIAL Reward", 0.8f, [](PrizeManager& p) { p.ReplaceFirstRewardWithOptionalGarageReward(FourPrizeWorld()); },
       [](const PrizeManager& p) { return p.OptionalGarageRewardEnabled(); }},
      {"the retry", 0.5f, [](PrizeManager& p) { p.RetryForRewardStarted(); }, [](const PrizeManager& p) { return !p.CanRetryForReward(); }},
  };
  for (const Option& option : options) {
    SCOPED_TRACE(option.name);
    Relaunch();
    PrizeManager& prizes = CreateManager(option.chance);
    prizes.StoreRewards(FourPrizeWorld(), false);
    option.take(prizes);
    ASSERT_TRUE(option.taken(prizes));
    prizes.StoreRewards(FourPrizeWorld(), false);
    EXPECT_TRUE(option.taken(prizes)) << "the same rewards built again";
    // The same chance is used again, so the option is gone because of the flag and not because
    // other rewards no longer offer it.
    prizes.StoreRewards(FourPrizeWorld(), true);
    EXPECT_FALSE(option.taken(prizes)) << "new rewards";
  }
}

TEST_F(PrizeManagerTest, ThePendingRewardIsDrawnFromTheCarsAndTheAbilitiesAlike) {
  // One car and one ability left to win: the draw's two values, 0 and 1, fall on each side of
  // the boundary between the two lists.
  const std::vector<CarData*> cars = CarData::GetNonPurchasableCars();
  CarData& lastCar = *cars.back();
  VehicleAbility& lastAbility = *VehicleAbility::GetAbility(VehicleAbility::GetAbilitiesCount() - 1);
  std::string owned, unlocked;
  for (const CarData* car : cars) {
    if (car != &lastCar) owned += std::to_string(car->GetCarId()) + "|";
  }
  // Stops one short of the count, which leaves the last ability locked.
  for (int id = 0; id + 1 < VehicleAbility::GetAbilitiesCount(); ++id) unlocked += std::to_string(id) + ",";
  PlayerPrefs::SetString(CarData::OWNED_CARS_KEY, owned);
  PlayerPrefs::SetString(VehicleAbility::UNLOCKED_ABILITIES_KEY, unlocked);
  // Ownership is held in memory too, so it is loaded again after the keys are written. The two
  // assertions that follow make sure that exactly one car and one ability can be won.
  CarData::LoadOwnership();
  VehicleAbility::Load();
  ASSERT_EQ(CarData::GetWinnableCars(), std::vector<CarData*>{&lastCar});
  ASSERT_EQ(VehicleAbility::GetWinnableAbilities(), std::vector<VehicleAbility*>{&lastAbility});

  int carDraws = 0, abilityDraws = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // A fixed seed for each round makes the forty draws the same on every run of the test.
    Random::InitState(seed);
    // Both keys are cleared to force a new draw, since a pending reward stays until it is won and
    // would be loaded again in every round.
    PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, -1);
    PlayerPrefs::SetInt(PrizeManager::NEXT_ABILITY_REWARD, -1);
    if (SceneObject* previous = SceneObject::Find("_PrizeManager")) SceneObject::Destroy(*previous);
    RunFrames(1);
    // A chance of 0 is valid and below any required chance, so the race needs a garage reward and
    // the search runs.
    PrizeManager& prizes = CreateManager(0.0f);
    prizes.StoreRewards(FirstWorld(), true);
    const auto* car = dynamic_cast<const CarReward*>(prizes.GetNextGarageReward().get());
    const auto* ability = dynamic_cast<const VehicleAbilityReward*>(prizes.GetNextGarageReward().get());
    ASSERT_TRUE(car || ability) << seed;
    if (car) carDraws += &car->GetCarData() == &lastCar;
    if (ability) abilityDraws += &ability->GetAbility() == &lastAbility;
  }
  EXPECT_EQ(carDraws + abilityDraws, 40);
  // An even draw gives about twenty of each. Asking for at least six leaves room for chance but
  // still fails if one list is never or hardly ever reached.
  EXPECT_GT(carDraws, 5);
  EXPECT_GT(abilityDraws, 5);
}

TEST_F(PrizeManagerTest, TheRetryIsOfferedOnceAndNeverAfterAFirstPlace) {
  PrizeManager& prizes = CreateManager(0.5f);
  prizes.StoreRewards(FirstWorld(), false);
  EXPECT_TRUE(prizes.CanRetryForReward());
  // The place is looked at when the question is asked and does not use the retry up: going from 1
  // to 2 brings the offer back.
  prizes.FinishingPosition = 1;
  EXPECT_FALSE(prizes.CanRetryForReward());
  prizes.FinishingPosition = 2;
  EXPECT_TRUE(prizes.CanRetryForReward());
  prizes.RetryForRewardStarted();
  EXPECT_FALSE(prizes.CanRetryForReward());
  prizes.StoreRewards(FirstWorld(), false);
  EXPECT_FALSE(prizes.CanRetryForReward()) << "the same rewards";
  prizes.StoreRewards(FirstWorld(), true);
  EXPECT_TRUE(prizes.CanRetryForReward()) << "new rewards";
}

TEST_F(PrizeManagerTest, GivingCoinsStoresThemAtOnceAndLowPlacesWinNothing) {
  // GiveReward takes no world, so the world of the race is set in Global beforehand.
  Global::world = &FirstWorld();
  PrizeManager& prizes = CreateManager(0.5f);  // a coin race at 0.5: 700, 350, 175
  prizes.StoreRewards(FirstWorld(), false);
  prizes.FinishingPosition = 2;
  prizes.GiveReward();
  EXPECT_EQ(CoinsManager::GetCoins(), 350);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY), 350);
  EXPECT_EQ(prizes.GetLastGivenRewards(), prizes.GetStoredRaceRewards());

  // Building the rewards again gives the fourth place its own bundle, so the last check shows that
  // GiveReward recorded this one and did not leave the second place's.
  prizes.StoreRewards(FirstWorld(), true);
  prizes.FinishingPosition = 4;
  prizes.GiveReward();
  EXPECT_EQ(CoinsManager::GetCoins(), 350);
  EXPECT_EQ(prizes.GetLastGivenRewards(), prizes.GetStoredRaceRewards()) << "set even when nothing is won";
}

// Counts the store's commits: each syncs the write-ahead log once.
class PrizeCommitTest : public PrizeTest {
 protected:
  // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
  // whole test.
  FaultyDisk disk;
};

TEST_F(PrizeCommitTest, AWonCarAndTheWorldsCountOfPrizesAreOneCommit) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's store keeps a rollback journal, not a write-ahead log";
#endif
  Global::world = &FirstWorld();
  PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, 2);
  // A chance of 0 makes the stored car 2 the outright first prize, so which car is won does not
  // depend on a draw.
  PrizeManager& prizes = CreateManager(0.0f);
  prizes.StoreRewards(FirstWorld(), true);
  ASSERT_TRUE(IsGarageReward(prizes.GetStoredRaceRewards()->GetRewards()[0]));
  prizes.FinishingPosition = 1;
  // Taken right before GiveReward, so that writes made while the manager and the rewards were set
  // up are not counted.
  const int before = disk.logSyncs;
  prizes.GiveReward();
  // With one commit the store has both the car and the raised count or neither, even if the game
  // stops in between.
  EXPECT_EQ(disk.logSyncs - before, 1);
  EXPECT_NE(Stored(std::string(CarData::OWNED_CARS_KEY)).find("|2"), std::string::npos);
  EXPECT_NE(Stored(WorldProgress::GetKey(FIRST_WORLD)).find("\"rewardsUnlocked\":1"), std::string::npos);
}

TEST_F(PrizeManagerTest, WinningTheLastSpecialPrizeUnlocksItAndSaysEndlessModeIsOpenOnce) {
  LeavePrizes(FourPrizeWorld(), 2);
  Global::world = &FourPrizeWorld();
  PrizeManager& prizes = CreateManager(0.1f);  // at most the required 0.15, then 0.1
  RecordingInfoPopup popup;
  Popups::SetInfo(&popup);
  const std::vector<std::string>& popups = popup.texts;
  std::vector<std::shared_ptr<Reward>> won;
  for (int race = 0; race < 2; ++race) {
    prizes.StoreRewards(FourPrizeWorld(), true);
    // The reward is kept alive here, because the bundle it came from is replaced in the next
    // round.
    won.push_back(prizes.GetStoredRaceRewards()->GetRewards()[0]);
    ASSERT_TRUE(IsGarageReward(won.back())) << race;
    prizes.FinishingPosition = 1;
    prizes.GiveReward();
    // The round number is also the expected number of popups: none after the first win, one after
    // the second.
    EXPECT_EQ(popups.size(), static_cast<std::size_t>(race)) << "only after the last prize";
  }
  EXPECT_NE(won[0], won[1]) << "a won reward is pending no more";
  for (const std::shared_ptr<Reward>& reward : won) {
    const auto* car = dynamic_cast<const CarReward*>(reward.get());
    const auto* ability = dynamic_cast<const VehicleAbilityReward*>(reward.get());
    EXPECT_TRUE(car ? car->GetCarData().IsOwned() : ability->GetAbility().IsUnlocked());
  }
  EXPECT_EQ(popups, (std::vector<std::string>{"Congratulations! You have unlocked endless mode."}));
  EXPECT_TRUE(FourPrizeWorld().GetWorldProgress().Completed100Percent());
  EXPECT_NE(Stored(WorldProgress::GetKey(FOUR_PRIZE_WORLD)).find("\"rewardsUnlocked\":4"), std::string::npos);
  // The chance is still 0.1, which gave a garage reward in both races, so it is the completed
  // world that turns the first place into coins.
  prizes.StoreRewards(FourPrizeWorld(), true);
  EXPECT_FALSE(IsGarageReward(prizes.GetStoredRaceRewards()->GetRewards()[0])) << "a completed world gives coins";
  EXPECT_EQ(prizes.GetStoredRaceRewards()->GetOptionalGarageReward(), nullptr);
  // The registered popup is a local, so it is taken out before it goes out of scope and leaves a
  // dangling pointer.
  Popups::ClearInfo(&popup);
}

}  // namespace
