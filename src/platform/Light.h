#pragma once
// A directional light shining along its object's forward axis.

#include "platform/Component.h"
#include "platform/Math.h"

class Light final : public ComponentOf<Light> {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
};
