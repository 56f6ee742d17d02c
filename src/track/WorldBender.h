#pragma once
// The settings of a curved-world look: how strongly the world bends away towards the horizon.
// The renderer draws the world flat, so nothing reads them yet; they are kept with the scene so
// that a bending pass can take them up without changing the scene.

#include "platform/Component.h"

class WorldBender final : public ComponentOf<WorldBender> {
 public:
  float attenuate = 1.0f;
  float horizonOffset = 0.0f;
  float spread = 1.0f;
};
