#pragma once
// A car model loaded by id under an animation controller, with the lane-change animation. The
// player's car and every opponent are one.

#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

class Car {
 public:
  static constexpr const char* MODEL_PATH_PREFIX = "Cars/car_";

  // A new clone of the model of the car, at the top level; a missing model is a content error.
  static SceneObject& LoadCar(int carId);

  // Loads the model under the controller's transform, turned round on reversed tracks.
  Car(Animator& carAnimator, int carId, bool isPlayer);
  virtual ~Car() = default;

  // Plays the swerve of a lane change: "moveLeft" for a negative change, "moveRight" otherwise.
  void Move(float carSpeed, float deltaOffset);

  Animator* GetCarAnimator() const { return carAnimator.Get(); }
  SceneObject* GetCar() const { return car.Get(); }
  bool adjustAnimationToCarSpeed = false;

 private:
  Ref<Animator> carAnimator;
  Ref<SceneObject> car;
  bool isPlayer;
};
