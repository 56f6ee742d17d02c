#pragma once
// A physics body: it holds its place until a velocity is set, then flies under gravity (and
// tumbles with its angular velocity); setting a zero velocity puts it back at rest, and so does
// falling below restBelowY (where the world no longer shows it).

#include <limits>

#include "platform/Component.h"
#include "platform/Math.h"

class RigidBody final : public ComponentOf<RigidBody> {
 public:
  Vec3 GetVelocity() const { return velocity; }
  void SetVelocity(Vec3 value);
  bool IsAtRest() const { return atRest; }

  Vec3 angularVelocity{0.0f};  // degrees per second while flying
  float gravity = -20.0f;      // units per second squared along y
  float drag = 0.0f;           // fraction of the velocity lost per second
  // The body stops where it is once it has fallen below this height.
  float restBelowY = -std::numeric_limits<float>::infinity();

  // One physics step of scaled frame time. Called by the engine.
  void Step(float deltaTime);

 private:
  Vec3 velocity{0.0f};
  bool atRest = true;
};
