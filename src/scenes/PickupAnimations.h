#pragma once
// Authored content of the pickup feedback: the coin-gain animation (a coin icon and a gold
// "+N" that pop up above the car, float up and fade) and the heart animation (a red heart that
// pops, rises and fades), both drawn in the run screen's interface; and the spin of a pickup.
// Each animation ends by giving its clone back to its pool (EndPooledAnimation::OnEnd).

#include "platform/Math.h"

class RotatingObject;
class SceneObject;

class PickupAnimations {
 public:
  static constexpr const char* COIN_ANIMATION_PATH = "Effects/CoinAnimation";
  static constexpr const char* HEART_ANIMATION_PATH = "Effects/HeartAnimation";
  static constexpr const char* COIN_ANIMATION_STATE = "_CoinAnimation";
  static constexpr const char* HEART_ANIMATION_STATE = "_HeartAnimation";
  // Seconds from the pickup until the clone goes back to its pool.
  static constexpr float COIN_ANIMATION_LENGTH = 0.9f;
  static constexpr float HEART_ANIMATION_LENGTH = 0.9f;

  // Registers both templates (once per engine start; later calls do nothing).
  static void RegisterTemplates();
  // The templates: interface elements meant to be placed under a top-level canvas. The coin
  // animation's text is its child "Amount".
  static SceneObject& CoinAnimation();
  static SceneObject& HeartAnimation();

  // Makes a pickup turn on the spot about the world's vertical axis (or another axis).
  static RotatingObject& AddSpin(SceneObject& pickup, float degreesPerSecond, Vec3 axis = {0, 1, 0});
};
