#pragma once
// Ids of live objects, and the id map of a clone in progress.
//
// An id is a slot index with the slot's generation above it. A slot freed by a destroyed object
// is handed out again with the next generation, so the registry grows only with the number of
// objects alive at once, and an id kept from the old object no longer finds anything.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Object.h"

class SceneObject;
class Transform;

namespace engine {

class ObjectRegistry {
 public:
  static ObjectRegistry& Get();

  Object* Lookup(ObjectId id) const {
    const std::uint64_t index = id & INDEX_MASK;
    if (index >= slots.size()) return nullptr;
    const Slot& slot = slots[index];
    return slot.generation == (id >> INDEX_BITS) ? slot.object : nullptr;
  }
  // Slots in use or free; it stays at the most objects that were alive (or reserved) at once.
  std::size_t GetSlotCount() const { return slots.size(); }

  // Clones the tree of original: ids of the copies are reserved first, so that references copied
  // with the components can already be mapped to the copies.
  SceneObject* CloneTree(const SceneObject& original);

  ObjectId Register(Object& object, const Object* original);
  void Unregister(Object& object);
  ObjectId Translate(ObjectId id) const;
  void AdoptCloneId(Object& copy, const Object& original);

 private:
  static constexpr int INDEX_BITS = 32;
  static constexpr std::uint64_t INDEX_MASK = (std::uint64_t{1} << INDEX_BITS) - 1;

  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
    bool reserved = false;  // held for a copy while a clone is in progress
  };

  // A fresh id in a free slot (or a new one), marked reserved until an object takes it.
  ObjectId Reserve();
  void Release(std::uint32_t index);
  void ReserveTree(const SceneObject& original);
  SceneObject* CopyTree(const SceneObject& original, Transform* parent);
  void ReleaseUnusedReservations();

  // Slot 0 is never handed out, so that no id is 0.
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> freeSlots;
  std::unordered_map<ObjectId, ObjectId>* cloneMap = nullptr;
};

}  // namespace engine
