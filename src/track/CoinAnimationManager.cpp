/*
 * Shows each coin gain on a clone borrowed from a pool: the amount is written, the clone is told
 * which wrapper it belongs to, and its animation is started. Start has to run first, because it
 * makes the pool. A missing template is reported there, but a template lacking a text, an
 * EndPooledAnimation or an animator is noticed only when a gain is shown.
 */
#include "track/CoinAnimationManager.h"

#include <stdexcept>
#include <string>

#include "helpers/EndPooledAnimation.h"
#include "helpers/Misc.h"
#include "helpers/SceneObjectPool.h"
#include "helpers/TransformWrapper.h"
#include "platform/Animator.h"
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

// Defined here and not in the header, where SceneObjectPool is only declared: the unique_ptr needs
// the complete type to delete the pool.
CoinAnimationManager::CoinAnimationManager() = default;
CoinAnimationManager::~CoinAnimationManager() = default;

void CoinAnimationManager::Start() {
  SceneObject* animationTemplate = coinAnimationTemplate.Get();
  if (!animationTemplate) throw std::logic_error("CoinAnimationManager: no coin animation template is set");
  // Published only after the template check, so a manager that fails it never becomes INSTANCE.
  INSTANCE = this;
  pool = std::make_unique<SceneObjectPool>(*animationTemplate);
  // Made before the first frame, so that the first pickups of a run need no new clone.
  pool->Warm(ANIMATIONS_AT_ONCE, &GetTransform());
}

void CoinAnimationManager::OnDestroy() {
  // If another manager has started in the meantime, INSTANCE is already its own and must survive
  // the end of this one.
  if (INSTANCE == this) INSTANCE = nullptr;
}

void CoinAnimationManager::ShowCoinAnimation(int coinsAdded) {
  if (!pool) throw std::logic_error("CoinAnimationManager: ShowCoinAnimation was called before the manager started");
  std::shared_ptr<TransformWrapper> wrapper = pool->AcquireSceneObject();
  SceneObject& clone = wrapper->GetSceneObject();

  Text* text = clone.GetComponentInChildren<Text>();
  if (!text) throw std::logic_error("CoinAnimationManager: the coin animation '" + clone.GetName() + "' has no text");
  // Written on every use, since a reused clone may still carry the amount of an earlier pickup.
  text->SetText("+" + Misc::AmountToString(coinsAdded));

  EndPooledAnimation* end = clone.GetComponent<EndPooledAnimation>();
  if (!end) throw std::logic_error("CoinAnimationManager: the coin animation '" + clone.GetName() + "' has no EndPooledAnimation");
  // Handed over before the animation starts, so that the clone already knows its wrapper whenever
  // the end comes.
  end->SetAnimationWrapper(wrapper);

  Animator* animator = wrapper->GetAnimator();
  if (!animator) throw std::logic_error("CoinAnimationManager: the coin animation '" + clone.GetName() + "' has no animator");
  animator->Play(COIN_ANIMATION_STATE);

  clone.GetTransform().SetParent(&GetTransform());
}
