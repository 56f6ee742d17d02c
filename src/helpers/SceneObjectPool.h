#pragma once
// A last-in-first-out pool of clones of one template. Acquiring hands out a ready, active clone
// (a recycled one when the pool has any); releasing deactivates the clone and keeps it for the
// next acquisition. Nothing else is reset: each user restores what it changed. Handed-out clones
// are not tracked; a wrapper must be released exactly once per acquisition.

#include <memory>
#include <vector>

#include "platform/Object.h"

class SceneObject;
class Transform;
class TransformWrapper;

class SceneObjectPool {
 public:
  // Caches, on the wrapper of a new clone, the components its user's folder reads every frame
  // (the track's road objects: RoadObject::CacheComponents).
  using CacheComponents = void (*)(TransformWrapper& wrapper);

  // An empty pool for the template; the template is never changed.
  explicit SceneObjectPool(SceneObject& sceneObjectTemplate, CacheComponents cacheComponents = nullptr);
  virtual ~SceneObjectPool();
  SceneObjectPool(const SceneObjectPool&) = delete;
  SceneObjectPool& operator=(const SceneObjectPool&) = delete;

  // A ready, active clone: the most recently released one, or a new clone when none is left.
  std::shared_ptr<TransformWrapper> AcquireSceneObject();
  // Takes a clone back: deactivates it and keeps it for the next acquisition.
  virtual void ReleaseToPool(std::shared_ptr<TransformWrapper> wrapper);

  // Makes count clones up front, under parent (the top level when nullptr), and keeps them, so
  // that the first count acquisitions made at once need no new clone.
  void Warm(int count, Transform* parent);

  // Released clones waiting in the pool.
  int GetPooledCount() const { return static_cast<int>(pool.size()); }
  SceneObject* GetTemplate() const { return sceneObjectTemplate.Get(); }

 protected:
  // Clones the template at the top level of the scene and wraps it as part of this pool.
  virtual std::shared_ptr<TransformWrapper> CreateSceneObject();

 private:
  Ref<SceneObject> sceneObjectTemplate;
  CacheComponents cacheComponents;
  std::vector<std::shared_ptr<TransformWrapper>> pool;
};
