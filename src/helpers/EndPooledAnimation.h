#pragma once
// Sits on a pooled animation clone and gives it back to its pool when the animation ends (an
// event at the end of the clip calls OnEnd).

#include <memory>

#include "platform/Component.h"

class TransformWrapper;

class EndPooledAnimation final : public ComponentOf<EndPooledAnimation> {
 public:
  void SetAnimationWrapper(std::shared_ptr<TransformWrapper> wrapper) { animationWrapper = std::move(wrapper); }
  const std::shared_ptr<TransformWrapper>& GetAnimationWrapper() const { return animationWrapper; }
  // Gives the object back to its pool (or destroys it when it is not pooled).
  void OnEnd();

 private:
  std::shared_ptr<TransformWrapper> animationWrapper;
};
