#include "track/CoinAnimationManager.h"

#include "helpers/Misc.h"
#include "helpers/TransformWrapper.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Text.h"

namespace {
constexpr const char* COIN_ANIMATION_STATE = "_CoinAnimation";
}

CoinAnimationManager* CoinAnimationManager::INSTANCE = nullptr;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] { CoinAnimationManager::INSTANCE = nullptr; });
}  // namespace

CoinAnimationManager::CoinAnimationManager() : ComponentOf("CoinAnimationManager", "coin animation") {}

void CoinAnimationManager::Start() {
  SceneObject& animationTemplate = RequireTemplate(coinAnimationTemplate);
  INSTANCE = this;
  MakePool(animationTemplate);
}

void CoinAnimationManager::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
}

void CoinAnimationManager::ShowCoinAnimation(int coinsAdded) {
  std::shared_ptr<TransformWrapper> wrapper = AcquireClone("ShowCoinAnimation");
  SceneObject& clone = wrapper->GetSceneObject();
  Text* text = clone.GetComponentInChildren<Text>();
  if (!text) throw MissingPart(clone, "text");
  text->SetText("+" + Misc::AmountToString(coinsAdded));
  Play(wrapper, COIN_ANIMATION_STATE);
}
