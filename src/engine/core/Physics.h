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
  // Room for this many bodies in flight at once before the list grows: a frame that throws a
  // body allocates nothing.
  static constexpr std::size_t FLYING_CAPACITY = 128;
  Physics() { flying.reserve(FLYING_CAPACITY); }

  std::vector<ObjectId> flying;
};

}  // namespace engine
