/*
 * Fills, moves, tests and empties one row of road objects while keeping it linked to its
 * neighbours. A slot goes through InitWave, AddWaveObject, repeated SetWaveZPosition calls, one
 * effective OnCarPassesWave and then DestroyWaveObjects, which readies it for the next InitWave. A
 * row's sliding obstacle is chosen when its successor is linked, since the choice depends on the
 * free lanes of three consecutive rows.
 */
#include "track/Wave.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "content/WorldSettings.h"
#include "helpers/TransformWrapper.h"
#include "platform/Transform.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObstacleMoveAnimation.h"

Wave::Wave(int maxObjects) {
  if (maxObjects < 1) throw std::logic_error("Wave: a row needs room for at least one object");
  waveObjects.reserve(static_cast<size_t>(maxObjects));
}

// Leaves the objects, passedCar and nextWave as they are, so a recycled slot must have gone
// through DestroyWaveObjects first.
void Wave::InitWave(int newWaveIndex, int freePathIndex, Wave* previous) {
  waveIndex = newWaveIndex;
  currentFreePathIndex = freePathIndex;
  isMarkedAsDestroyed = false;
  previousWave = previous;
  if (previous) {
    previous->nextWave = this;
    // Runs after both links are set, because the selection gives up unless the previous row has a
    // neighbour on each side.
    previous->SelectMoveableObject();
  }
}

RoadObject& Wave::AddWaveObject(std::shared_ptr<TransformWrapper> transformWrapper, int columnIndex) {
  // Growing the list would move the objects that sliding obstacles refer to.
  if (waveObjects.size() == waveObjects.capacity()) {
    throw std::logic_error("Wave: row is full (" + std::to_string(waveObjects.size()) + " objects)");
  }
  return waveObjects.emplace_back(std::move(transformWrapper), *this, columnIndex);
}

void Wave::SetWaveZPosition(float z) {
  waveLocalZPosition = z;
  for (RoadObject& roadObject : waveObjects) {
    const ObjectCollisionHandler* handler = roadObject.GetTransformWrapper()->GetObjectCollisionHandler();
    // An obstacle that was hit flies under physics; the row no longer carries it.
    if (handler && handler->DidCollide()) continue;
    Transform& transform = roadObject.GetTransformWrapper()->GetTransform();
    Vec3 position = transform.GetLocalPosition();
    position.z = z;
    transform.SetLocalPosition(position);
  }
}

bool Wave::OnCarPassesWave(int collisionColumnIndexToCheck) {
  // The flag is latched before any collision is reported, so later calls for this row cannot
  // report a hit twice.
  if (passedCar) return false;
  passedCar = true;
  for (RoadObject& roadObject : waveObjects) {
    if (roadObject.GetCurrentColumnIndex() != collisionColumnIndexToCheck) continue;
    if (ObjectCollisionHandler* handler = roadObject.GetTransformWrapper()->GetObjectCollisionHandler()) handler->OnCollision();
  }
  return true;
}

void Wave::DestroyWaveObjects() {
  for (RoadObject& roadObject : waveObjects) {
    const std::shared_ptr<TransformWrapper>& wrapper = roadObject.GetTransformWrapper();
    if (ObjectCollisionHandler* handler = wrapper->GetObjectCollisionHandler()) handler->ResetCollisionEffect();
    roadObject.Reset();
    wrapper->Destroy();
  }
  // Clearing keeps the vector's capacity, so the slot can be refilled without reallocating.
  waveObjects.clear();
  waveLocalZPosition = -1.0f;
  passedCar = false;
  hasMoveableObject = false;
  // Both neighbours drop their pointers to this slot; otherwise they would treat its next row as
  // still adjacent.
  if (previousWave) {
    previousWave->nextWave = nullptr;
    previousWave = nullptr;
  }
  if (nextWave) {
    nextWave->previousWave = nullptr;
    nextWave = nullptr;
  }
}

void Wave::SelectMoveableObject() {
  if (!WorldSettings::MovingObstacles()) return;
  if (!previousWave || !nextWave || hasMoveableObject) return;
  for (const RoadObject& roadObject : waveObjects) {
    if (!roadObject.IsObstacle()) return;  // a row with a pickup never moves
  }
  // Neighbouring rows never both get a slider, so the free lanes compared below belong to rows
  // without one.
  if (previousWave->hasMoveableObject || nextWave->hasMoveableObject) return;
  const int previousFree = previousWave->currentFreePathIndex;
  const int nextFree = nextWave->currentFreePathIndex;
  const int ownFree = currentFreePathIndex;
  for (RoadObject& roadObject : waveObjects) {
    const int lane = roadObject.GetCurrentColumnIndex();
    // The lane must be within one of all three free lanes. With previous 1, next 2 and own 1, lane
    // 0 is skipped for being two from lane 2, while lane 2 passes and gets lane 1 as its target.
    // The first match in the order of adding wins.
    if (std::abs(previousFree - lane) > 1 || std::abs(nextFree - lane) > 1 || std::abs(ownFree - lane) > 1) continue;
    roadObject.canMoveToColumnIndex = ownFree;
    hasMoveableObject = true;
    if (ObstacleMoveAnimation* animation = roadObject.GetTransformWrapper()->GetObstacleMoveAnimation()) animation->InitAnimation();
    return;
  }
}
