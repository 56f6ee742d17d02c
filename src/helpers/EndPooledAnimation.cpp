/*
 * Hands the finished clone to its wrapper's Destroy, so a wrapper must be set before OnEnd runs.
 */
#include "helpers/EndPooledAnimation.h"

#include <stdexcept>

#include "helpers/TransformWrapper.h"

void EndPooledAnimation::OnEnd() {
  if (!animationWrapper) throw std::logic_error("EndPooledAnimation: the animation ended before its wrapper was set");
  animationWrapper->Destroy();
}
