#pragma once
// What the pickup feedback managers share (CoinAnimationManager, HeartAnimationManager): each
// pickup takes its own pooled clone of the manager's template, so several animations can run at
// once, and the clone's animation gives it back to the pool when it ends.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

class SceneObject;
class SceneObjectPool;
class TransformWrapper;

class PooledAnimationManager : public Component {
 public:
  // Clones made up front: pickups come seconds apart and each animation lasts about one.
  static constexpr int ANIMATIONS_AT_ONCE = 2;

  ~PooledAnimationManager() override;

  // The pool of clones; nullptr before the first frame.
  SceneObjectPool* GetPool() const { return pool.get(); }

 protected:
  // The names go into the errors: the manager's class and its animation ("coin animation").
  PooledAnimationManager(const char* managerName, const char* animationName);

  // The template setting, or a logic_error when the scene left it unset.
  SceneObject& RequireTemplate(const Ref<SceneObject>& animationTemplate) const;
  // Makes the pool on the template, with its first clones under this object.
  void MakePool(SceneObject& animationTemplate);
  // A clone for the next animation; `call` names the show call that came before the first frame.
  std::shared_ptr<TransformWrapper> AcquireClone(const char* call);
  // Hands the clone to its EndPooledAnimation, plays the state on its animator and puts it under
  // this object, keeping its local coordinates.
  void Play(const std::shared_ptr<TransformWrapper>& wrapper, const char* state);
  // The error for a clone that lacks a part its animation needs.
  std::logic_error MissingPart(const SceneObject& clone, const char* part) const;

 private:
  std::string Prefix() const { return std::string(managerName) + ": "; }

  const char* managerName;
  const char* animationName;
  std::unique_ptr<SceneObjectPool> pool;
};
