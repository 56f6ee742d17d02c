/*
 * Loads a car model by id, hangs it under an animation controller and plays its swerve on a lane
 * change. Construction throws when the model is missing, while Move quietly does nothing without a
 * controller.
 */
#include "run/Car.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "content/AnimationAbility.h"
#include "content/WorldSettings.h"
#include "platform/Resources.h"

namespace {
// Swerves play faster with the car: at this speed and above the playback speeds up.
constexpr float SPEED_FOR_NORMAL_PLAYBACK = 20.0f;
}  // namespace

SceneObject& Car::LoadCar(int carId) {
  const std::string path = MODEL_PATH_PREFIX + std::to_string(carId);
  SceneObject* model = Resources::Load(path);
  if (!model) throw std::logic_error("Car: there is no car model '" + path + "'");
  return SceneObject::Instantiate(*model);
}

Car::Car(Animator& animator, int carId, bool player) : carAnimator(animator), isPlayer(player) {
  SceneObject& model = LoadCar(carId);
  car = &model;
  model.GetTransform().SetParent(&animator.GetTransform());
  if (WorldSettings::ReversedDriving()) model.GetTransform().Rotate({0.0f, 180.0f, 0.0f});
}

void Car::Move(float carSpeed, float deltaOffset) {
  // No change of lane has no direction, and the test below would take it for a move to the right.
  if (deltaOffset == 0.0f) return;
  Animator* animator = carAnimator.Get();
  if (!animator) return;
  // Playback never drops below normal: speed 10 gives 0.5, raised to 1, and speed 40 gives 2.
  if (adjustAnimationToCarSpeed) animator->SetSpeed(std::max(1.0f, carSpeed / SPEED_FOR_NORMAL_PLAYBACK));
  animator->SetTrigger(deltaOffset < 0 ? "moveLeft" : "moveRight");
  // Opponents share this class, so the ability's animation is kept to the player's car.
  if (isPlayer) AnimationAbility::PlayOnMove(*animator, deltaOffset < 0);
}
