#pragma once
// Winning it adds the coins to the balance. A bundle makes its own coin rewards, so multiplying
// the coins of one bundle never changes another.

#include "prizes/Reward.h"

class CoinReward final : public Reward {
 public:
  explicit CoinReward(int amount) : Amount(amount) {}

  int GetAmount() const { return Amount; }
  // Amount times multiplier; a product beyond the int range saturates at its end.
  void MultiplyAmount(int multiplier);
  // The amount with the device's group separators and " coins": "1,250 coins".
  std::string GetDescription() const override;

 private:
  int Amount;
};
