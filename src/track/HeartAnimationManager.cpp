/*
 * Shows a collected life on a pooled clone, following the same steps as CoinAnimationManager but
 * with no text to fill in. Start makes the pool and publishes INSTANCE, so it must come before the
 * first ShowHeartAnimation, which throws otherwise. Once the animation plays, this class keeps no
 * record of the clone.
 */
#include "track/HeartAnimationManager.h"

#include <stdexcept>
#include <string>

#include "helpers/EndPooledAnimation.h"
#include "helpers/SceneObjectPool.h"
#include "helpers/TransformWrapper.h"
#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"

namespace {
constexpr const char* HEART_ANIMATION_STATE = "_HeartAnimation";
}

HeartAnimationManager* HeartAnimationManager::INSTANCE = nullptr;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] { HeartAnimationManager::INSTANCE = nullptr; });
}  // namespace

// Both are defined where SceneObjectPool is a complete type, which the unique_ptr member needs in
// order to delete it.
HeartAnimationManager::HeartAnimationManager() = default;
HeartAnimationManager::~HeartAnimationManager() = default;

void HeartAnimationManager::Start() {
  SceneObject* animationTemplate = heartAnimationTemplate.Get();
  if (!animationTemplate) throw std::logic_error("HeartAnimationManager: no heart animation template is set");
  // Comes after the check above, so an exception there leaves INSTANCE as it was.
  INSTANCE = this;
  pool = std::make_unique<SceneObjectPool>(*animationTemplate);
  // Made before the first frame, so that the first pickups of a run need no new clone.
  pool->Warm(ANIMATIONS_AT_ONCE, &GetTransform());
}

void HeartAnimationManager::OnDestroy() {
  // Clears the pointer only if it is still this manager's; one that started later keeps its place.
  if (INSTANCE == this) INSTANCE = nullptr;
}

void HeartAnimationManager::ShowHeartAnimation() {
  if (!pool) throw std::logic_error("HeartAnimationManager: ShowHeartAnimation was called before the manager started");
  std::shared_ptr<TransformWrapper> wrapper = pool->AcquireSceneObject();
  SceneObject& clone = wrapper->GetSceneObject();

  EndPooledAnimation* end = clone.GetComponent<EndPooledAnimation>();
  if (!end) throw std::logic_error("HeartAnimationManager: the heart animation '" + clone.GetName() + "' has no EndPooledAnimation");
  // The wrapper must be in place before Play, because the end of the animation is what returns the
  // clone.
  end->SetAnimationWrapper(wrapper);

  Animator* animator = wrapper->GetAnimator();
  if (!animator) throw std::logic_error("HeartAnimationManager: the heart animation '" + clone.GetName() + "' has no animator");
  animator->Play(HEART_ANIMATION_STATE);

  clone.GetTransform().SetParent(&GetTransform());
}
