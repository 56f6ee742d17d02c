/*
 * Ties a pooled clone to a lane of its row and keeps the row's free path in step when a sliding
 * obstacle lands. It reads components through the wrapper, so CacheComponents must have filled
 * that before an object is built on it.
 */
#include "track/RoadObject.h"

#include "helpers/TransformWrapper.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObstacleMoveAnimation.h"
#include "track/RoadObjectKind.h"
#include "track/Wave.h"

void RoadObject::CacheComponents(TransformWrapper& wrapper) {
  SceneObject& clone = wrapper.GetSceneObject();
  wrapper.SetRoadComponents(clone.GetComponentInChildren<ObjectCollisionHandler>(), clone.GetComponent<ObstacleMoveAnimation>());
}

RoadObject::RoadObject(std::shared_ptr<TransformWrapper> wrapper, Wave& wave, int columnIndex)
    : originalColumnIndex(columnIndex),
      transformWrapper(std::move(wrapper)),
      wave(&wave),
      currentColumnIndex(columnIndex) {
  // The body uses the member, since the parameter has been moved from. A clone without a mesh
  // renderer is accepted and keeps no material.
  if (MeshRenderer* renderer = transformWrapper->GetMeshRenderer()) originalMaterial = renderer->GetSharedMaterial();
  if (IsObstacle()) {
    if (ObstacleMoveAnimation* animation = transformWrapper->GetObstacleMoveAnimation()) animation->Init(this);
  }
}

bool RoadObject::IsObstacle() const {
  const ObjectCollisionHandler* handler = transformWrapper->GetObjectCollisionHandler();
  return handler && RoadObjectKind::Of(handler->type).IsObstacle();
}

// With spawn lane 1 and canMoveToColumnIndex 2, landing in 2 frees lane 1 and landing back in 1
// frees lane 2. In the air (-1) the free path stays as it was.
void RoadObject::MoveObject(int newColumnIndex) {
  currentColumnIndex = newColumnIndex;
  if (newColumnIndex == -1) return;
  wave->currentFreePathIndex = newColumnIndex == originalColumnIndex ? canMoveToColumnIndex : originalColumnIndex;
}

void RoadObject::Reset() {
  if (MeshRenderer* renderer = transformWrapper->GetMeshRenderer()) renderer->SetSharedMaterial(originalMaterial);
}
