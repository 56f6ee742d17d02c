#pragma once
// Plays the short "+N" coin-gain animation when the player collects coins. Each pickup takes its
// own pooled clone of the template, so several can float at once; the clone's animation gives it
// back to the pool when it ends.

#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"

class SceneObject;
class SceneObjectPool;

// The scene settings of the CoinAnimationManager.
struct CoinAnimationManagerSettings {
  // The coin-gain animation: a text, an EndPooledAnimation and an animator with a state
  // "_CoinAnimation", all on the root except the text, which may sit below it.
  Ref<SceneObject> coinAnimationTemplate;
};

class CoinAnimationManager final : public ComponentOf<CoinAnimationManager>, public CoinAnimationManagerSettings {
 public:
  // The manager of the current run scene, from before its first frame until it is destroyed.
  static CoinAnimationManager* INSTANCE;
  // Clones made up front: pickups come seconds apart and each animation lasts about one.
  static constexpr int ANIMATIONS_AT_ONCE = 2;

  // A clone shares the scene settings, not the pool: it makes its own before its first frame.
  using Settings = CoinAnimationManagerSettings;

  CoinAnimationManager();
  ~CoinAnimationManager() override;

  // Shows "+" and the short amount (150K, 12M) floating up from a fresh clone under this object.
  void ShowCoinAnimation(int coinsAdded);
  // The pool of clones; nullptr before the first frame.
  SceneObjectPool* GetPool() const { return pool.get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<SceneObjectPool> pool;
};
