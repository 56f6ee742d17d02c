#pragma once
// Winning it unlocks the ability. The ability belongs to the ability table and is never copied.

#include "prizes/GarageReward.h"

class VehicleAbility;

class VehicleAbilityReward final : public GarageReward {
 public:
  explicit VehicleAbilityReward(VehicleAbility& ability) : ability(&ability) {}

  VehicleAbility& GetAbility() const { return *ability; }
  // "the " + name + " " + kind, all in lower case: "the retro camera effect".
  std::string GetDescription() const override;

 private:
  VehicleAbility* ability;
};
