/*
 * Fires animator triggers for the animation ability that the player's car settings currently
 * select. Both static entry points look up that selection and do nothing when it is empty or has
 * the other play style, so a caller can invoke either without checking first. The firing itself
 * goes through Play, which checks the index against the ability's own trigger names.
 */
#include "content/AnimationAbility.h"

#include <stdexcept>

#include "content/CarSettings.h"
#include "content/Global.h"
#include "platform/Animator.h"

namespace {
constexpr int LEFT_TRIGGER = 0;
constexpr int RIGHT_TRIGGER = 1;
constexpr int LOOPING_TRIGGER = 0;
}  // namespace

AnimationAbility::AnimationAbility(std::string abilityName, std::vector<std::string> triggers, bool onMove)
    : VehicleAbility(ANIMATION, std::move(abilityName)), triggerNames(std::move(triggers)), playOnMove(onMove) {}

void AnimationAbility::PlayOnMove(Animator& animator, bool left) {
  const AnimationAbility* selected = Global::GetCarSettings().GetAnimation();
  if (selected && selected->playOnMove) selected->Play(animator, left ? LEFT_TRIGGER : RIGHT_TRIGGER);
}

void AnimationAbility::CheckPlayLoopingAnimation(Animator& animator) {
  const AnimationAbility* selected = Global::GetCarSettings().GetAnimation();
  if (selected && !selected->playOnMove) selected->Play(animator, LOOPING_TRIGGER);
}

void AnimationAbility::Play(Animator& animator, int animationTriggerIndex) const {
  // An ability that plays on moves needs two names: with just one, a left move works but a right
  // move asks for index 1 and throws.
  if (animationTriggerIndex < 0 || animationTriggerIndex >= static_cast<int>(triggerNames.size())) {
    throw std::out_of_range("AnimationAbility: \"" + GetName() + "\" has no trigger " +
                            std::to_string(animationTriggerIndex));
  }
  animator.SetTrigger(triggerNames[animationTriggerIndex]);
}
