#pragma once
// Plays the short "+N" coin-gain animation when the player collects coins, on a pooled clone of
// its template (PooledAnimationManager).

#include "platform/Object.h"
#include "track/PooledAnimationManager.h"

class SceneObject;

// The scene settings of the CoinAnimationManager.
struct CoinAnimationManagerSettings {
  // The coin-gain animation: a text, an EndPooledAnimation and an animator with a state
  // "_CoinAnimation", all on the root except the text, which may sit below it.
  Ref<SceneObject> coinAnimationTemplate;
};

class CoinAnimationManager final : public ComponentOf<CoinAnimationManager, PooledAnimationManager>,
                                   public CoinAnimationManagerSettings {
 public:
  // The manager of the current run scene, from before its first frame until it is destroyed.
  static CoinAnimationManager* INSTANCE;

  // A clone shares the scene settings, not the pool: it makes its own before its first frame.
  using Settings = CoinAnimationManagerSettings;

  CoinAnimationManager();

  // Shows "+" and the short amount (150K, 12M) floating up from a fresh clone under this object.
  void ShowCoinAnimation(int coinsAdded);

 protected:
  void Start() override;
  void OnDestroy() override;
};
