#pragma once
// A reward that unlocks something in the garage: a car or a vehicle ability.

#include "prizes/Reward.h"

class GarageReward : public Reward {
 protected:
  GarageReward() = default;
};
