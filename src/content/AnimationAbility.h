#pragma once
// An extra car animation: triggers of the player car's animation controller, fired on every lane
// change (playOnMove) or once when a run starts.

#include <string>
#include <vector>

#include "content/VehicleAbility.h"

class Animator;

class AnimationAbility final : public VehicleAbility {
 public:
  // On a lane change of the player's car: fires trigger 0 (left) or 1 (right) of the selected
  // animation ability when it plays on moves.
  static void PlayOnMove(Animator& animator, bool left);
  // At the start of a run: fires trigger 0 of the selected animation ability when it loops.
  static void CheckPlayLoopingAnimation(Animator& animator);

  // Fires triggerNames[animationTriggerIndex] on the animator.
  void Play(Animator& animator, int animationTriggerIndex) const;

  const std::vector<std::string>& GetTriggerNames() const { return triggerNames; }
  bool PlaysOnMove() const { return playOnMove; }

 private:
  friend struct AbilityTable;
  AnimationAbility(std::string name, std::vector<std::string> triggerNames, bool playOnMove);

  std::vector<std::string> triggerNames;
  bool playOnMove;
};
