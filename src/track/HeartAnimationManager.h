#pragma once
// Plays the short heart animation when the player collects a life. Each pickup takes its own
// pooled clone of the template, so several can run at once; the clone's animation gives it back
// to the pool when it ends.

#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"

class SceneObject;
class SceneObjectPool;

// The scene settings of the HeartAnimationManager.
struct HeartAnimationManagerSettings {
  // The heart animation: an EndPooledAnimation and an animator with a state "_HeartAnimation" on
  // its root.
  Ref<SceneObject> heartAnimationTemplate;
};

class HeartAnimationManager final : public ComponentOf<HeartAnimationManager>, public HeartAnimationManagerSettings {
 public:
  // The manager of the current run scene, from before its first frame until it is destroyed.
  static HeartAnimationManager* INSTANCE;
  // Clones made up front: pickups come seconds apart and each animation lasts about one.
  static constexpr int ANIMATIONS_AT_ONCE = 2;

  // A clone shares the scene settings, not the pool: it makes its own before its first frame.
  using Settings = HeartAnimationManagerSettings;

  HeartAnimationManager();
  ~HeartAnimationManager() override;

  // Plays the heart animation on a fresh clone under this object.
  void ShowHeartAnimation();
  // The pool of clones; nullptr before the first frame.
  SceneObjectPool* GetPool() const { return pool.get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<SceneObjectPool> pool;
};
