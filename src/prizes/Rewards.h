#pragma once
// The three place rewards of one race (slot 0 = first place), with the world and the race
// difficulty they were prepared for and the garage reward the player may take in place of the
// first-place reward ("SPECIAL Reward"), if any.

#include <array>
#include <memory>
#include <string>

class CoinReward;
class GarageReward;
class Reward;
class World;

class Rewards {
 public:
  // With multiplyCoins, every coin reward among the three is multiplied by PrizeManager::OPTION_COIN_MULTIPLIER_AMOUNT in
  // place (the passed objects themselves); garage rewards are left as they are.
  Rewards(std::shared_ptr<Reward> firstPlace, std::shared_ptr<Reward> sencondPlace, std::shared_ptr<Reward> thirdPlace,
          const World& world, float difficulty, bool multiplyCoins, std::shared_ptr<GarageReward> optionalGarageReward);

  // The three slots themselves, not a copy.
  const std::array<std::shared_ptr<Reward>, 3>& GetRewards() const { return rewards; }
  // The reward of place 1, 2 or 3; empty for any other position (0: the race was not finished).
  std::shared_ptr<Reward> GetWonReward(int finishingPosition) const;
  bool WonReward(int finishingPosition) const { return GetWonReward(finishingPosition) != nullptr; }
  // The won reward's description, or "nothing".
  std::string GetRewardDescription(int finishingPosition) const;

  const World& GetWorld() const { return *world; }
  float GetDifficulty() const { return Difficulty; }
  const std::shared_ptr<GarageReward>& GetOptionalGarageReward() const { return OptionalGarageReward; }

 private:
  std::array<std::shared_ptr<Reward>, 3> rewards;
  const World* world;
  float Difficulty;
  std::shared_ptr<GarageReward> OptionalGarageReward;
};
