/*
 * Keeps inactive clones in a vector used as a stack and makes a new one only when it is empty. A
 * new clone's wrapper points back to this pool, which is how TransformWrapper::Destroy finds its
 * way to ReleaseToPool.
 */
#include "helpers/SceneObjectPool.h"

#include <stdexcept>

#include "helpers/TransformWrapper.h"
#include "platform/SceneObject.h"

SceneObjectPool::SceneObjectPool(SceneObject& sceneObjectTemplate, CacheComponents cacheComponents)
    : sceneObjectTemplate(sceneObjectTemplate), cacheComponents(cacheComponents) {}

SceneObjectPool::~SceneObjectPool() = default;

std::shared_ptr<TransformWrapper> SceneObjectPool::AcquireSceneObject() {
  if (pool.empty()) return CreateSceneObject();
  std::shared_ptr<TransformWrapper> wrapper = std::move(pool.back());
  pool.pop_back();
  wrapper->GetSceneObject().SetActive(true);
  return wrapper;
}

void SceneObjectPool::ReleaseToPool(std::shared_ptr<TransformWrapper> wrapper) {
  if (!wrapper) throw std::logic_error("SceneObjectPool: released an empty wrapper");
  wrapper->GetSceneObject().SetActive(false);
  pool.push_back(std::move(wrapper));
}

std::shared_ptr<TransformWrapper> SceneObjectPool::CreateSceneObject() {
  SceneObject& clone = SceneObject::Instantiate(*sceneObjectTemplate);
  // The wrapper holds a plain pointer to the pool, so the pool must still exist when Destroy is
  // called on the wrapper.
  auto wrapper = std::make_shared<TransformWrapper>(clone.GetTransform(), this);
  if (cacheComponents) cacheComponents(*wrapper);
  return wrapper;
}

// All clones are acquired before the first is released; releasing inside the loop would hand out
// the same clone again each time. Clones already waiting count: with 2 pooled, a count of 5 makes
// 3 more.
void SceneObjectPool::Warm(int count, Transform* parent) {
  std::vector<std::shared_ptr<TransformWrapper>> made;
  made.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    made.push_back(AcquireSceneObject());
    made.back()->GetTransform().SetParent(parent, false);
  }
  for (std::shared_ptr<TransformWrapper>& wrapper : made) ReleaseToPool(std::move(wrapper));
}
