#pragma once
// One road object in a lane of a row: the pooled clone, its row, the lane it stands in now and
// the lane it was spawned in, and, for a sliding obstacle, the lane it moves to.

#include <memory>

#include "platform/Material.h"

class TransformWrapper;
class Wave;

class RoadObject {
 public:
  // Binds the clone to its row and lane. An obstacle is handed to its moving-obstacle
  // component, which remembers it (and its spawn position) until the clone is reused.
  RoadObject(std::shared_ptr<TransformWrapper> transformWrapper, Wave& wave, int columnIndex);

  // Caches on a new clone's wrapper its collision handler (on it or below) and its
  // moving-obstacle component (on it): the pools of road objects are made with it.
  static void CacheComponents(TransformWrapper& wrapper);

  // -1 while a sliding obstacle is in the air between lanes.
  int GetCurrentColumnIndex() const { return currentColumnIndex; }
  const std::shared_ptr<TransformWrapper>& GetTransformWrapper() const { return transformWrapper; }
  Wave& GetWave() const { return *wave; }
  bool IsObstacle() const;
  // Records a lane change; landing in a lane swaps the row's free path to the lane left.
  void MoveObject(int newColumnIndex);
  // Gives the mesh renderer back the material it had when the object was made.
  void Reset();

  const int originalColumnIndex;
  // Lane a sliding obstacle moves to; -1 when it does not move.
  int canMoveToColumnIndex = -1;

 private:
  std::shared_ptr<TransformWrapper> transformWrapper;
  Wave* wave;
  int currentColumnIndex;
  std::shared_ptr<Material> originalMaterial;
};
