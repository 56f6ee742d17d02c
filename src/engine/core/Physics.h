#pragma once
// The bodies in flight; they move in the physics step of the frame.

#include <vector>

#include "platform/Object.h"

class RigidBody;

namespace engine {

class Physics {
 public:
  static Physics& Get();
  void AddFlying(RigidBody& body);
  void Step(float deltaTime);
  void Clear() { flying.clear(); }

 private:
  std::vector<ObjectId> flying;
};

}  // namespace engine
