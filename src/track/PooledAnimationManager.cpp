/*
 * Lends out pooled clones of one animation template and starts an animation on each. MakePool has
 * to come before AcquireClone, which throws while there is no pool, and the wrapper AcquireClone
 * returns is what Play expects. Failures detected here are logic_errors that begin with the
 * manager's name.
 */
#include "track/PooledAnimationManager.h"

#include <stdexcept>

#include "helpers/EndPooledAnimation.h"
#include "helpers/SceneObjectPool.h"
#include "helpers/TransformWrapper.h"
#include "platform/Animator.h"
#include "platform/SceneObject.h"

PooledAnimationManager::PooledAnimationManager(const char* managerName, const char* animationName)
    : managerName(managerName), animationName(animationName) {}

// Defined here, where SceneObjectPool is a complete type: the header only forward-declares it, and
// the unique_ptr needs the full type to delete the pool.
PooledAnimationManager::~PooledAnimationManager() = default;

SceneObject& PooledAnimationManager::RequireTemplate(const Ref<SceneObject>& animationTemplate) const {
  SceneObject* found = animationTemplate.Get();
  if (!found) throw std::logic_error(Prefix() + "no " + animationName + " template is set");
  return *found;
}

void PooledAnimationManager::MakePool(SceneObject& animationTemplate) {
  pool = std::make_unique<SceneObjectPool>(animationTemplate);
  // Made before the first frame, so that the first pickups of a run need no new clone.
  pool->Warm(ANIMATIONS_AT_ONCE, &GetTransform());
}

std::shared_ptr<TransformWrapper> PooledAnimationManager::AcquireClone(const char* call) {
  if (!pool) throw std::logic_error(Prefix() + call + " was called before the manager started");
  return pool->AcquireSceneObject();
}

void PooledAnimationManager::Play(const std::shared_ptr<TransformWrapper>& wrapper, const char* state) {
  SceneObject& clone = wrapper->GetSceneObject();
  EndPooledAnimation* end = clone.GetComponent<EndPooledAnimation>();
  if (!end) throw MissingPart(clone, "EndPooledAnimation");
  // Set before the state plays, so that the component already holds the wrapper when the animation
  // ends.
  end->SetAnimationWrapper(wrapper);

  Animator* animator = wrapper->GetAnimator();
  if (!animator) throw MissingPart(clone, "animator");
  animator->Play(state);

  clone.GetTransform().SetParent(&GetTransform());
}

// Builds the error but leaves the throw to the caller, as in "the coin animation 'X' has no
// animator" after the prefix.
std::logic_error PooledAnimationManager::MissingPart(const SceneObject& clone, const char* part) const {
  return std::logic_error(Prefix() + "the " + animationName + " '" + clone.GetName() + "' has no " + part);
}
