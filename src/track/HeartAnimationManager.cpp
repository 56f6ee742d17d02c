#include "track/HeartAnimationManager.h"

#include "helpers/TransformWrapper.h"
#include "platform/StaticState.h"

namespace {
constexpr const char* HEART_ANIMATION_STATE = "_HeartAnimation";
}

HeartAnimationManager* HeartAnimationManager::INSTANCE = nullptr;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] { HeartAnimationManager::INSTANCE = nullptr; });
}  // namespace

HeartAnimationManager::HeartAnimationManager() : ComponentOf("HeartAnimationManager", "heart animation") {}

void HeartAnimationManager::Start() {
  SceneObject& animationTemplate = RequireTemplate(heartAnimationTemplate);
  INSTANCE = this;
  MakePool(animationTemplate);
}

void HeartAnimationManager::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
}

void HeartAnimationManager::ShowHeartAnimation() { Play(AcquireClone("ShowHeartAnimation"), HEART_ANIMATION_STATE); }
