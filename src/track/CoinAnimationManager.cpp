/*
 * Shows a coin gain on a clone from the pool that Start makes: the clone's text gets the amount
 * first, then its animation state is played.
 */
#include "track/CoinAnimationManager.h"

#include "helpers/Misc.h"
#include "helpers/SceneInstance.h"
#include "helpers/TransformWrapper.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

namespace {
constexpr const char* COIN_ANIMATION_STATE = "_CoinAnimation";
}

CoinAnimationManager* CoinAnimationManager::INSTANCE = nullptr;

CoinAnimationManager::CoinAnimationManager() : ComponentOf("CoinAnimationManager", "coin animation") {}

void CoinAnimationManager::Start() {
  SceneObject& animationTemplate = RequireTemplate(coinAnimationTemplate);
  SceneInstance<CoinAnimationManager>::Publish(this);
  MakePool(animationTemplate);
}

void CoinAnimationManager::OnDestroy() {
  SceneInstance<CoinAnimationManager>::Withdraw(this);
}

void CoinAnimationManager::ShowCoinAnimation(int coinsAdded) {
  std::shared_ptr<TransformWrapper> wrapper = AcquireClone("ShowCoinAnimation");
  SceneObject& clone = wrapper->GetSceneObject();
  Text* text = clone.GetComponentInChildren<Text>();
  // A reused clone can still carry the amount of an earlier gain, so the text is written before
  // each Play; a clone without one throws first.
  if (!text) throw MissingPart(clone, "text");
  text->SetText("+" + Misc::AmountToString(coinsAdded));
  Play(wrapper, COIN_ANIMATION_STATE);
}
