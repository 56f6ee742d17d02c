#pragma once
// What a race place can win: a car, a vehicle ability or an amount of coins. Rewards are shared,
// not copied: the prize manager's pending garage reward can be slot 0 of a bundle and that
// bundle's optional reward at once, so they are held by shared_ptr and compared by identity.

#include <string>

class Reward {
 public:
  virtual ~Reward() = default;
  // Completes "You finished in 2nd place and win ...": "a vehicle", "the retro camera effect",
  // "1,250 coins".
  virtual std::string GetDescription() const = 0;

 protected:
  Reward() = default;
  Reward(const Reward&) = default;
  Reward& operator=(const Reward&) = default;
};
