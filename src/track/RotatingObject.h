#pragma once
// Spins its object every frame, for pickups and decorations that turn on the spot.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"

class RotatingObject final : public ComponentOf<RotatingObject> {
 public:
  // Degrees per second per unit of direction (scene setting).
  float rotationSpeed = 0.0f;
  // Weights of the rotation about x, y and z, applied as Euler angles (scene setting).
  Vec3 direction{0.0f, 1.0f, 0.0f};
  // About the object's own axes or the world's (scene setting).
  Space space = Space::SELF;
  // Stands still while the run holds its track (the countdown, the revive question), as the
  // track itself does (scene setting).
  bool holdsWithTrack = false;

 protected:
  // Turns by direction * rotationSpeed * frame time, so a paused game stops the spin.
  void Update() override;
};
