/*
 * Hands out the ids by which objects are found, and copies whole object trees so that references
 * inside the copy can point into the copy. An object registers in its constructor and unregisters
 * in its destructor. CloneTree first reserves an id for each object of the tree, then copies; the
 * copies claim those ids through Register or AdoptCloneId, and Translate maps original ids to
 * them. The shared cloneMap is set only while CloneTree runs, and outside it copies get fresh ids.
 */
#include "engine/core/ObjectRegistry.h"

#include "platform/SceneObject.h"

namespace engine {

ObjectRegistry& ObjectRegistry::Get() {
  static ObjectRegistry registry;
  return registry;
}

// The id joins the slot's generation and its index. When slot 3 goes from generation 1 to 2, its
// id changes from (1 << INDEX_BITS) | 3 to (2 << INDEX_BITS) | 3, so an id kept from the earlier
// object does not equal the new one.
ObjectId ObjectRegistry::Reserve() {
  std::uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& slot = slots[index];
  ++slot.generation;
  slot.reserved = true;
  return (static_cast<ObjectId>(slot.generation) << INDEX_BITS) | index;
}

void ObjectRegistry::Release(std::uint32_t index) {
  Slot& slot = slots[index];
  slot.object = nullptr;
  slot.reserved = false;
  // A slot whose generation would start again from 0 is retired, so that no id comes back.
  if (slot.generation != UINT32_MAX) freeSlots.push_back(index);
}

ObjectId ObjectRegistry::Register(Object& object, const Object* original) {
  // A reservation can be claimed once. An original outside the tree, or a second copy of the same
  // one, falls through to a fresh id.
  if (original && cloneMap) {
    auto reserved = cloneMap->find(original->GetInstanceId());
    if (reserved != cloneMap->end()) {
      Slot& slot = slots[reserved->second & INDEX_MASK];
      if (slot.reserved && slot.object == nullptr) {
        slot.object = &object;
        slot.reserved = false;
        return reserved->second;
      }
    }
  }
  const ObjectId id = Reserve();
  Slot& slot = slots[id & INDEX_MASK];
  slot.object = &object;
  slot.reserved = false;
  return id;
}

void ObjectRegistry::Unregister(Object& object) {
  const std::uint64_t index = object.id & INDEX_MASK;
  // The slot must still hold this very object, or another object's slot could be freed.
  if (index < slots.size() && slots[index].object == &object) Release(static_cast<std::uint32_t>(index));
}

// Ids outside the tree being copied come back unchanged, so such a reference keeps naming the same
// object.
ObjectId ObjectRegistry::Translate(ObjectId id) const {
  if (!cloneMap || id == 0) return id;
  auto mapped = cloneMap->find(id);
  return mapped == cloneMap->end() ? id : mapped->second;
}

// The whole tree is reserved before anything is copied, because a component may refer to an object
// that is copied after it.
void ObjectRegistry::ReserveTree(const SceneObject& original) {
  auto reserve = [this](const Object& object) { (*cloneMap)[object.GetInstanceId()] = Reserve(); };
  reserve(original);
  reserve(original.GetTransform());
  for (const auto& component : original.GetComponents()) reserve(*component);
  for (const Transform* child : original.GetTransform().GetChildren()) ReserveTree(child->GetSceneObject());
}

void ObjectRegistry::ReleaseUnusedReservations() {
  // A copy that failed part way leaves reservations no object took.
  for (const auto& [originalId, copyId] : *cloneMap) {
    const auto index = static_cast<std::uint32_t>(copyId & INDEX_MASK);
    if (slots[index].reserved && slots[index].object == nullptr) Release(index);
  }
}

SceneObject* ObjectRegistry::CopyTree(const SceneObject& original, Transform* parent) {
  auto* copy = new SceneObject(original);
  copy->transform.parent = parent;
  if (parent) parent->children.push_back(&copy->transform);
  for (const auto& component : original.GetComponents()) {
    std::unique_ptr<Component> cloned = component->CloneComponent();
    cloned->owner = copy;
    cloned->kind = cloned->ClassKind();
    copy->components.push_back(std::move(cloned));
  }
  for (const Transform* child : original.GetTransform().GetChildren()) CopyTree(child->GetSceneObject(), &copy->transform);
  return copy;
}

SceneObject* ObjectRegistry::CloneTree(const SceneObject& original) {
  std::unordered_map<ObjectId, ObjectId> map;
  cloneMap = &map;
  SceneObject* copy = nullptr;
  try {
    ReserveTree(original);
    copy = CopyTree(original, nullptr);
  } catch (...) {
    // This reads cloneMap, so it has to run before the pointer is cleared. The pointer must be
    // cleared on both paths, since the map is local to this function.
    ReleaseUnusedReservations();
    cloneMap = nullptr;
    throw;
  }
  ReleaseUnusedReservations();
  cloneMap = nullptr;
  return copy;
}

void ObjectRegistry::AdoptCloneId(Object& copy, const Object& original) {
  if (!cloneMap) return;
  auto reserved = cloneMap->find(original.GetInstanceId());
  if (reserved == cloneMap->end()) return;
  Slot& slot = slots[reserved->second & INDEX_MASK];
  if (!slot.reserved || slot.object != nullptr) return;
  // For a copy that was registered under a fresh id. Unregister finds the slot through copy.id, so
  // that slot must be given back before the id is replaced.
  Unregister(copy);
  slot.object = &copy;
  slot.reserved = false;
  copy.id = reserved->second;
}

Object* LookupObject(ObjectId id) { return ObjectRegistry::Get().Lookup(id); }
void AdoptCloneId(Object& copy, const Object& original) { ObjectRegistry::Get().AdoptCloneId(copy, original); }
ObjectId TranslateCloneId(ObjectId id) { return ObjectRegistry::Get().Translate(id); }

}  // namespace engine

Object::Object() : id(engine::ObjectRegistry::Get().Register(*this, nullptr)) {}
// A copy gets an id of its own, not the original's.
Object::Object(const Object& original) : id(engine::ObjectRegistry::Get().Register(*this, &original)) {}
Object::~Object() { engine::ObjectRegistry::Get().Unregister(*this); }
