#include "engine/core/ObjectRegistry.h"

#include "platform/SceneObject.h"

namespace engine {

ObjectRegistry& ObjectRegistry::Get() {
  static ObjectRegistry registry;
  return registry;
}

ObjectId ObjectRegistry::Register(Object& object, const Object* original) {
  if (original && cloneMap) {
    auto reserved = cloneMap->find(original->GetInstanceId());
    if (reserved != cloneMap->end() && slots[reserved->second] == nullptr) {
      slots[reserved->second] = &object;
      return reserved->second;
    }
  }
  slots.push_back(&object);
  return static_cast<ObjectId>(slots.size() - 1);
}

void ObjectRegistry::Unregister(Object& object) {
  if (object.id < slots.size() && slots[object.id] == &object) slots[object.id] = nullptr;
}

ObjectId ObjectRegistry::Translate(ObjectId id) const {
  if (!cloneMap || id == 0) return id;
  auto mapped = cloneMap->find(id);
  return mapped == cloneMap->end() ? id : mapped->second;
}

void ObjectRegistry::ReserveTree(const SceneObject& original) {
  auto reserve = [this](const Object& object) {
    slots.push_back(nullptr);
    (*cloneMap)[object.GetInstanceId()] = static_cast<ObjectId>(slots.size() - 1);
  };
  reserve(original);
  reserve(original.GetTransform());
  for (const auto& component : original.GetComponents()) reserve(*component);
  for (const Transform* child : original.GetTransform().GetChildren()) ReserveTree(child->GetSceneObject());
}

SceneObject* ObjectRegistry::CopyTree(const SceneObject& original, Transform* parent) {
  auto* copy = new SceneObject(original);
  copy->transform.parent = parent;
  if (parent) parent->children.push_back(&copy->transform);
  for (const auto& component : original.GetComponents()) {
    std::unique_ptr<Component> cloned = component->CloneComponent();
    cloned->owner = copy;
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
    cloneMap = nullptr;
    throw;
  }
  cloneMap = nullptr;
  return copy;
}

Object* LookupObject(ObjectId id) { return ObjectRegistry::Get().Lookup(id); }
ObjectId TranslateCloneId(ObjectId id) { return ObjectRegistry::Get().Translate(id); }

}  // namespace engine

Object::Object() : id(engine::ObjectRegistry::Get().Register(*this, nullptr)) {}
Object::Object(const Object& original) : id(engine::ObjectRegistry::Get().Register(*this, &original)) {}
Object::~Object() { engine::ObjectRegistry::Get().Unregister(*this); }
