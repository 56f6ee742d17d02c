#include "helpers/TransformWrapper.h"

#include "helpers/SceneObjectPool.h"
#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObstacleMoveAnimation.h"

TransformWrapper::TransformWrapper(Transform& transform) : TransformWrapper(transform, nullptr) {}

TransformWrapper::TransformWrapper(Transform& transform, SceneObjectPool* pool)
    : transform(&transform),
      pool(pool),
      collisionHandler(transform.GetSceneObject().GetComponentInChildren<ObjectCollisionHandler>()),
      meshRenderer(transform.GetSceneObject().GetComponentInChildren<MeshRenderer>()),
      animator(transform.GetSceneObject().GetComponent<Animator>()),
      obstacleMoveAnimation(transform.GetSceneObject().GetComponent<ObstacleMoveAnimation>()) {}

SceneObject& TransformWrapper::GetSceneObject() const { return transform->GetSceneObject(); }

void TransformWrapper::Destroy() {
  if (pool) {
    pool->ReleaseToPool(shared_from_this());
  } else {
    SceneObject::Destroy(GetSceneObject());
  }
}
