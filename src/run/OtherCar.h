#pragma once
// One opponent of a track race: a car model under its own holder, driving at a constant speed.
// It never collides with anything; it is drawn in the free lane of the row ahead of it, and its
// lane changes are only animated.

#include "platform/Object.h"
#include "run/Car.h"

class OtherCar final : public Car {
 public:
  // Loads the model under carAnimator (turned round on reversed tracks); starts in the middle
  // lane.
  OtherCar(SceneObject& carSceneObject, Animator& carAnimator, int carId, float speed);

  // The holder: the object that is placed along the road and shown or hidden.
  SceneObject& GetCarSceneObject() const { return *carSceneObject.Get(); }
  int GetCarId() const { return carId; }
  float GetSpeed() const { return speed; }
  int GetCurrentPathIndex() const { return currentPathIndex; }

  // Distance along the race; the player's is the track's distance travelled.
  float distanceTravelled = 0.0f;

  // Puts the holder at z in the lane's centre x; a lane other than the last one plays the swerve
  // of the move (the jump itself is immediate).
  void PlaceInLane(int lane, float x, float z);

 private:
  Ref<SceneObject> carSceneObject;
  int carId;
  float speed;
  int currentPathIndex;
};
