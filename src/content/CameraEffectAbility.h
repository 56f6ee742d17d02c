#pragma once
// A camera effect for the run: the retro-pixel look of the main camera.

#include <string>

#include "content/VehicleAbility.h"

class CameraEffectAbility final : public VehicleAbility {
 public:
  // At the start of a run: switches on the main camera's retro-pixel effect when the selected
  // camera effect asks for it. Nothing switches it off during the run.
  static void CheckRetroCamera();

  bool IsRetroCamera() const { return retroCamera; }

 private:
  friend struct AbilityTable;
  CameraEffectAbility(std::string name, bool retroCamera);

  bool retroCamera;
};
