#pragma once
// A particle effect on the player's car: one of the six effect children of the car's effects
// holder, "effect_0" to "effect_5".

#include <string>
#include <string_view>

#include "content/VehicleAbility.h"

class Transform;

class ParticleEffectAbility final : public VehicleAbility {
 public:
  static constexpr std::string_view EFFECT_PREFIX = "effect_";

  // At the start of a run: activates the holder's child "effect_" + effectId of the selected
  // vehicle effect, if one is selected.
  static void CheckVehicleEffect(Transform& effectsHolder);

  int GetEffectId() const { return effectId; }

 private:
  friend struct AbilityTable;
  ParticleEffectAbility(std::string name, int effectId);

  int effectId;
};
