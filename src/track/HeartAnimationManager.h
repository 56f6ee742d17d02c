#pragma once
// Plays the short heart animation when the player collects a life, on a pooled clone of its
// template (PooledAnimationManager).

#include "platform/Object.h"
#include "track/PooledAnimationManager.h"

class SceneObject;

// The scene settings of the HeartAnimationManager.
struct HeartAnimationManagerSettings {
  // The heart animation: an EndPooledAnimation and an animator with a state "_HeartAnimation" on
  // its root.
  Ref<SceneObject> heartAnimationTemplate;
};

class HeartAnimationManager final : public ComponentOf<HeartAnimationManager, PooledAnimationManager>,
                                    public HeartAnimationManagerSettings {
 public:
  // The manager of the current run scene, from before its first frame until it is destroyed.
  static HeartAnimationManager* INSTANCE;

  // A clone shares the scene settings, not the pool: it makes its own before its first frame.
  using Settings = HeartAnimationManagerSettings;

  HeartAnimationManager();

  // Plays the heart animation on a fresh clone under this object.
  void ShowHeartAnimation();

 protected:
  void Start() override;
  void OnDestroy() override;
};
