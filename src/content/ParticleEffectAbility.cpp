/*
 * Turns on the selected particle effect by activating a named child of the car's effects holder;
 * other children are left as they are.
 */
#include "content/ParticleEffectAbility.h"

#include "content/CarSettings.h"
#include "content/Global.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

ParticleEffectAbility::ParticleEffectAbility(std::string abilityName, int effect)
    : VehicleAbility(VEHICLE_EFFECT, std::move(abilityName)), effectId(effect) {}

void ParticleEffectAbility::CheckVehicleEffect(Transform& effectsHolder) {
  const ParticleEffectAbility* selected = Global::GetCarSettings().GetVehicleEffect();
  if (!selected) return;
  const std::string childName = std::string(EFFECT_PREFIX) + std::to_string(selected->effectId);
  Transform* effect = effectsHolder.FindChild(childName);
  if (!effect) {
    // A missing child, say "effect_3" for id 3, costs one log line and the run goes on without the
    // effect.
    Log::Warning("Abilities: the effects holder has no child \"" + childName + "\"");
    return;
  }
  effect->GetSceneObject().SetActive(true);
}
