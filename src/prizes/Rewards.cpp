/*
 * Keeps the rewards of a race and answers which one a finishing position earns. Coin rewards are
 * multiplied at most during construction; afterwards GetRewardDescription relies on GetWonReward
 * for the range check.
 */
#include "prizes/Rewards.h"

#include "prizes/CoinReward.h"
#include "prizes/GarageReward.h"
#include "prizes/PrizeManager.h"

Rewards::Rewards(std::shared_ptr<Reward> firstPlace, std::shared_ptr<Reward> sencondPlace, std::shared_ptr<Reward> thirdPlace,
                 const World& world, float difficulty, bool multiplyCoins, std::shared_ptr<GarageReward> optionalGarageReward)
    : rewards{std::move(firstPlace), std::move(sencondPlace), std::move(thirdPlace)},
      world(&world),
      Difficulty(difficulty),
      OptionalGarageReward(std::move(optionalGarageReward)) {
  if (!multiplyCoins) return;
  for (const std::shared_ptr<Reward>& reward : rewards) {
    // The cast gives null for a reward of another kind and for an empty slot, so both are passed
    // over.
    if (auto* coins = dynamic_cast<CoinReward*>(reward.get())) coins->MultiplyAmount(PrizeManager::OPTION_COIN_MULTIPLIER_AMOUNT);
  }
}

std::shared_ptr<Reward> Rewards::GetWonReward(int finishingPosition) const {
  // Places count from 1 and slots from 0: place 3 reads slot 2, while 0 and 4 give an empty
  // pointer.
  if (finishingPosition < 1 || finishingPosition > static_cast<int>(rewards.size())) return nullptr;
  return rewards[static_cast<std::size_t>(finishingPosition - 1)];
}

std::string Rewards::GetRewardDescription(int finishingPosition) const {
  const std::shared_ptr<Reward> won = GetWonReward(finishingPosition);
  return won ? won->GetDescription() : "nothing";
}
