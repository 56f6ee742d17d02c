/*
 * Places an opponent's holder directly at its new position and, on a lane change, hands Move the
 * signed sideways distance to animate.
 */
#include "run/OtherCar.h"

#include "content/WorldSettings.h"

OtherCar::OtherCar(SceneObject& holder, Animator& carAnimator, int id, float carSpeed)
    : Car(carAnimator, id, false),
      carSceneObject(holder),
      carId(id),
      speed(carSpeed),
      currentPathIndex(WorldSettings::GetLanes() / 2) {}

void OtherCar::PlaceInLane(int lane, float x, float z) {
  Transform& transform = carSceneObject.Get()->GetTransform();
  const Vec3 before = transform.GetLocalPosition();
  // Set before the lane check, because z has to follow the race even when the lane stays the same.
  transform.SetLocalPosition(Vec3(x, before.y, z));
  if (lane == currentPathIndex) return;
  currentPathIndex = lane;
  Move(speed, x - before.x);
}
