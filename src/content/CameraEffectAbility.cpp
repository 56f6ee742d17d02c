/*
 * Turns on the main camera's retro-pixel effect if the selected camera effect asks for it, and
 * otherwise leaves the camera alone.
 */
#include "content/CameraEffectAbility.h"

#include "content/CarSettings.h"
#include "content/Global.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/RetroPixelEffect.h"
#include "platform/SceneObject.h"

CameraEffectAbility::CameraEffectAbility(std::string abilityName, bool retro)
    : VehicleAbility(CAMERA_EFFECT, std::move(abilityName)), retroCamera(retro) {}

void CameraEffectAbility::CheckRetroCamera() {
  const CameraEffectAbility* selected = Global::GetCarSettings().GetCameraEffect();
  if (!selected || !selected->retroCamera) return;
  Camera* camera = Camera::GetMain();
  // A missing camera and a camera without the effect component end in the same warning, so the run
  // goes on without the look instead of failing.
  RetroPixelEffect* effect = camera ? camera->GetComponent<RetroPixelEffect>() : nullptr;
  if (!effect) {
    Log::Warning("Abilities: the main camera has no retro-pixel effect to switch on");
    return;
  }
  effect->SetEnabled(true);
}
