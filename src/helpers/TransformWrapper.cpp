/*
 * Looks up a clone's renderer and animator once at construction and later routes its disposal,
 * either back to the owning pool or to destruction of the scene object.
 */
#include "helpers/TransformWrapper.h"

#include "helpers/SceneObjectPool.h"
#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"

TransformWrapper::TransformWrapper(Transform& transform) : TransformWrapper(transform, nullptr) {}

TransformWrapper::TransformWrapper(Transform& transform, SceneObjectPool* pool)
    : transform(&transform),
      pool(pool),
      meshRenderer(transform.GetSceneObject().GetComponentInChildren<MeshRenderer>()),
      animator(transform.GetSceneObject().GetComponent<Animator>()) {}

SceneObject& TransformWrapper::GetSceneObject() const { return transform->GetSceneObject(); }

void TransformWrapper::Destroy() {
  if (pool) {
    // Passes shared ownership along, so the pool can keep the wrapper after the caller drops its
    // own reference.
    pool->ReleaseToPool(shared_from_this());
  } else {
    SceneObject::Destroy(GetSceneObject());
  }
}
