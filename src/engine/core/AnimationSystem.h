#pragma once
// The animators to advance each frame (those active and enabled; they register when enabled).

#include <vector>

#include "platform/Object.h"

class Animator;

namespace engine {

class AnimationSystem {
 public:
  static AnimationSystem& Get();
  void Register(Animator& animator);
  void Advance(float deltaTime);
  void Clear() { animators.clear(); }

 private:
  std::vector<ObjectId> animators;
};

}  // namespace engine
