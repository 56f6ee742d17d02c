/*
 * Plays a heart animation on a clone from the pool that Start makes; nothing on the clone is
 * filled in, so acquiring and playing are one step.
 */
#include "track/HeartAnimationManager.h"

#include "helpers/SceneInstance.h"
#include "helpers/TransformWrapper.h"

namespace {
// Must match the state's name in the template's animator.
constexpr const char* HEART_ANIMATION_STATE = "_HeartAnimation";
}

HeartAnimationManager* HeartAnimationManager::INSTANCE = nullptr;

HeartAnimationManager::HeartAnimationManager() : ComponentOf("HeartAnimationManager", "heart animation") {}

void HeartAnimationManager::Start() {
  SceneObject& animationTemplate = RequireTemplate(heartAnimationTemplate);
  SceneInstance<HeartAnimationManager>::Publish(this);
  MakePool(animationTemplate);
}

void HeartAnimationManager::OnDestroy() {
  SceneInstance<HeartAnimationManager>::Withdraw(this);
}

void HeartAnimationManager::ShowHeartAnimation() { Play(AcquireClone("ShowHeartAnimation"), HEART_ANIMATION_STATE); }
