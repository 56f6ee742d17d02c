/*
 * Checks what a race pays out: how prizes describe themselves, which finishing places earn one,
 * and how coin amounts are multiplied. The tests build prizes as shared pointers, hand them to a
 * Rewards object together with a world, a difficulty, a coins flag and an optional garage prize,
 * then read back through both sides. Multiplying changes the passed coin objects themselves, so a
 * coin prize that has been through a Rewards object with the flag set must not be reused with its
 * old amount.
 */
#include <memory>

#include "prizes/CarReward.h"
#include "prizes/CoinReward.h"
#include "prizes/VehicleAbilityReward.h"
#include "prizes/PrizeFixture.h"

namespace {

using RewardsTest = PrizeTest;

TEST_F(RewardsTest, EachKindDescribesItselfForTheSentenceAfterARace) {
  const struct {
    std::shared_ptr<Reward> reward;
    const char* description;
  } cases[] = {
      {std::make_shared<CarReward>(*CarData::GetCarData(7)), "a vehicle"},
      {std::make_shared<VehicleAbilityReward>(*VehicleAbility::GetAbility(2)), "the retro camera effect"},
      {std::make_shared<VehicleAbilityReward>(*VehicleAbility::GetAbility(0)), "the sideflip animation"},
      {std::make_shared<VehicleAbilityReward>(*VehicleAbility::GetAbility(4)), "the blue stars vehicle effect"},
      {std::make_shared<CoinReward>(0), "0 coins"},
      {std::make_shared<CoinReward>(1250), "1,250 coins"},
      {std::make_shared<CoinReward>(1000000), "1,000,000 coins"},
  };
  for (const auto& [reward, description] : cases) EXPECT_EQ(reward->GetDescription(), description);
}

TEST_F(RewardsTest, OnlyTheFirstThreePlacesWinAndTheSlotsAreTheRewardsThemselves) {
  auto car = std::make_shared<CarReward>(*CarData::GetCarData(7));
  auto second = std::make_shared<CoinReward>(350);
  auto third = std::make_shared<CoinReward>(175);
  // The car is passed twice, as first prize and as garage prize, so pointer equality can show that
  // nothing is cloned.
  const Rewards rewards(car, second, third, FirstWorld(), 0.5f, false, car);
  EXPECT_EQ(rewards.GetWonReward(1), car);
  EXPECT_EQ(rewards.GetWonReward(2), second);
  EXPECT_EQ(rewards.GetWonReward(3), third);
  EXPECT_EQ(rewards.GetOptionalGarageReward(), car) << "one object, shared";
  EXPECT_EQ(rewards.GetRewardDescription(2), "350 coins");
  // Places count from 1, so 0 and 4 are the nearest values outside the range.
  for (int position : {-1, 0, 4, 12}) {
    EXPECT_FALSE(rewards.WonReward(position)) << position;
    EXPECT_EQ(rewards.GetRewardDescription(position), "nothing") << position;
  }
  EXPECT_EQ(&rewards.GetWorld(), &FirstWorld());
  EXPECT_FLOAT_EQ(rewards.GetDifficulty(), 0.5f);
}

TEST_F(RewardsTest, TheCoinsOptionMultipliesEveryCoinRewardInPlaceAndNoGarageReward) {
  auto first = std::make_shared<CoinReward>(700);
  auto second = std::make_shared<CoinReward>(350);
  auto third = std::make_shared<CoinReward>(175);
  // Construction alone applies the factor of 5: 700 becomes 3500 with no further call.
  const Rewards coins(first, second, third, FirstWorld(), 0.5f, true, nullptr);
  EXPECT_EQ(first->GetAmount(), 3500) << "the passed object itself";
  EXPECT_EQ(second->GetAmount(), 1750);
  EXPECT_EQ(third->GetAmount(), 875);

  auto car = std::make_shared<CarReward>(*CarData::GetCarData(7));
  auto carSecond = std::make_shared<CoinReward>(350);
  auto carThird = std::make_shared<CoinReward>(175);
  const Rewards garage(car, carSecond, carThird, FirstWorld(), 0.5f, true, nullptr);
  EXPECT_EQ(garage.GetWonReward(1), car);
  EXPECT_EQ(carSecond->GetAmount(), 1750);
  EXPECT_EQ(carThird->GetAmount(), 875);
}

TEST_F(RewardsTest, MultipliedCoinsSaturateInsteadOfOverflowing) {
  CoinReward huge(1'000'000'000);
  // The product, 5,000,000,000, does not fit in 32 bits, so the amount stops at the largest signed
  // value.
  huge.MultiplyAmount(5);
  EXPECT_EQ(huge.GetAmount(), 2147483647);
}

}  // namespace
