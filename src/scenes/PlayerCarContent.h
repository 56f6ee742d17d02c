#pragma once
// Authored content of the player's car in the run scene that the vehicle abilities act on: the
// animation rig with the swerves, the side flips and the hydraulics bounce; the effects holder
// with its six particle effects; and the retro-pixel effect of the main camera.

#include <memory>

class Animator;
struct AnimatorController;
class RetroPixelEffect;
class SceneObject;
class Transform;

class PlayerCarContent {
 public:
  static constexpr int EFFECT_COUNT = 6;

  // The controller of the player's car: states "Idle", "MoveLeft", "MoveRight",
  // "SideflipLeft", "SideflipRight", "Hydraulics" (looping) and the hydraulics swerves, switched
  // by the triggers "moveLeft", "moveRight", "moveSideflipLeft", "moveSideflipRight" and
  // "hydraulics". Its clips animate the animator's own object.
  static std::shared_ptr<const AnimatorController> BuildPlayerCarController();
  // A new object "Body" under parent carrying an Animator with that controller; the car model is
  // placed under it (Car puts its model under the animator's transform).
  static Animator& BuildPlayerCarRig(Transform& parent);
  // A new object "EffectsHolder" under parent with six inactive children "effect_0" to
  // "effect_5", each a different particle effect: a ring, blue stars, purple stars, electric
  // sparks, exhaust flares and gold fire.
  static Transform& BuildEffectsHolder(Transform& parent);
  // Puts the retro-pixel effect, switched off, on the camera object.
  static RetroPixelEffect& AddRetroPixelEffect(SceneObject& camera);
};
