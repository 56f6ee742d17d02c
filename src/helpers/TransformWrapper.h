#pragma once
// The handle of a clone: its transform and the components the track reads on every frame,
// looked up once when the wrapper is made (the road components by the track, through its pool)
// and never refreshed. A wrapper lives no longer than
// the scene of its clone.

#include <memory>

class Animator;
class MeshRenderer;
class ObjectCollisionHandler;
class ObstacleMoveAnimation;
class SceneObject;
class SceneObjectPool;
class Transform;

class TransformWrapper : public std::enable_shared_from_this<TransformWrapper> {
 public:
  // A wrapper of an object that belongs to no pool.
  explicit TransformWrapper(Transform& transform);
  // A wrapper of a clone that belongs to the pool.
  TransformWrapper(Transform& transform, SceneObjectPool* pool);

  // Gives the clone back to its pool, or destroys its scene object when it has no pool. The
  // wrapper must be held by a shared_ptr.
  void Destroy();

  Transform& GetTransform() const { return *transform; }
  SceneObject& GetSceneObject() const;
  SceneObjectPool* GetPool() const { return pool; }
  // The first collision handler on the object or a descendant, or nullptr (also when the pool
  // caches no road components).
  ObjectCollisionHandler* GetObjectCollisionHandler() const { return collisionHandler; }
  // The first mesh renderer on the object or a descendant, or nullptr.
  MeshRenderer* GetMeshRenderer() const { return meshRenderer; }
  // The animation controller on the object itself, or nullptr.
  Animator* GetAnimator() const { return animator; }
  // The moving-obstacle component on the object itself, or nullptr (also when the pool caches no
  // road components).
  ObstacleMoveAnimation* GetObstacleMoveAnimation() const { return obstacleMoveAnimation; }
  // The track caches the components of a road object here when its pool makes the clone.
  void SetRoadComponents(ObjectCollisionHandler* handler, ObstacleMoveAnimation* animation) {
    collisionHandler = handler;
    obstacleMoveAnimation = animation;
  }

 private:
  Transform* transform;
  SceneObjectPool* pool;
  ObjectCollisionHandler* collisionHandler = nullptr;
  MeshRenderer* meshRenderer;
  Animator* animator;
  ObstacleMoveAnimation* obstacleMoveAnimation = nullptr;
};
