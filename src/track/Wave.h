#pragma once
// One row of the track: the road objects across its lanes at one z and its free path. The 11
// slots of the track are long-lived Wave records that are filled, moved and recycled; a row is
// linked to the row spawned before it (nearer the car) and the one after it.

#include <memory>
#include <vector>

#include "track/RoadObject.h"

class TransformWrapper;

class Wave {
 public:
  // An idle slot that holds up to maxObjects road objects (a row has at most one per lane).
  explicit Wave(int maxObjects);
  Wave(const Wave&) = delete;
  Wave& operator=(const Wave&) = delete;

  // Makes the slot a live row and links it after previousWave, which then has both neighbours
  // and may get a sliding obstacle.
  void InitWave(int waveIndex, int freePathIndex, Wave* previousWave);
  // Adds the object of a lane to the row (after the objects already there) and returns it.
  RoadObject& AddWaveObject(std::shared_ptr<TransformWrapper> transformWrapper, int columnIndex);
  // Sets the row's z and moves the objects that have not been hit.
  void SetWaveZPosition(float z);
  float GetWaveZPosition() const { return waveLocalZPosition; }
  int GetWaveIndex() const { return waveIndex; }
  // Tests the row once against the car's lane: true the first time, false afterwards.
  bool OnCarPassesWave(int collisionColumnIndexToCheck);
  // Gives the objects back to their pools and empties the slot (the caller marks it destroyed).
  void DestroyWaveObjects();
  void MarkAsDestroyed() { isMarkedAsDestroyed = true; }

  bool PassedCar() const { return passedCar; }
  bool IsMarkedAsDestroyed() const { return isMarkedAsDestroyed; }
  bool HasMoveableObject() const { return hasMoveableObject; }
  Wave* GetPreviousWave() const { return previousWave; }
  Wave* GetNextWave() const { return nextWave; }
  const std::vector<RoadObject>& GetWaveObjects() const { return waveObjects; }
  std::vector<RoadObject>& GetWaveObjects() { return waveObjects; }

  // Lane of the free path; changes when a sliding obstacle lands.
  int currentFreePathIndex = 0;

 private:
  // Picks the obstacle beside the free path that may slide into it, if the rules allow one.
  void SelectMoveableObject();

  // Reserved once: road objects are referred to by address while their row is live.
  std::vector<RoadObject> waveObjects;
  float waveLocalZPosition = -1.0f;
  int waveIndex = 0;
  bool passedCar = false;
  bool isMarkedAsDestroyed = true;
  Wave* previousWave = nullptr;
  Wave* nextWave = nullptr;
  bool hasMoveableObject = false;
};
