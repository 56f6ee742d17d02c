#pragma once
// Ids of live objects, and the id map of a clone in progress.

#include <unordered_map>
#include <vector>

#include "platform/Object.h"

class SceneObject;
class Transform;

namespace engine {

class ObjectRegistry {
 public:
  static ObjectRegistry& Get();

  Object* Lookup(ObjectId id) const { return id < slots.size() ? slots[id] : nullptr; }
  // Ids of every object ever registered are below this.
  ObjectId GetIdLimit() const { return static_cast<ObjectId>(slots.size()); }

  // Clones the tree of original: ids of the copies are reserved first, so that references copied
  // with the components can already be mapped to the copies.
  SceneObject* CloneTree(const SceneObject& original);

  ObjectId Register(Object& object, const Object* original);
  void Unregister(Object& object);
  ObjectId Translate(ObjectId id) const;

 private:
  void ReserveTree(const SceneObject& original);
  SceneObject* CopyTree(const SceneObject& original, Transform* parent);

  std::vector<Object*> slots{nullptr};
  std::unordered_map<ObjectId, ObjectId>* cloneMap = nullptr;
};

}  // namespace engine
