/*
 * Creates, copies, switches and destroys objects in trees whose links live in their transforms. A
 * parent deletes its children, while the SceneRegistry lists the objects made without a parent, as
 * roots or templates. Creation and activation set links and flags first and then tell the
 * Lifecycle, so that it finds the tree in its new state. Destroy merely queues the object with the
 * registry.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneRegistry.h"

int NameToLayer(std::string_view layerName) {
  if (layerName == "Default") return DEFAULT_LAYER;
  if (layerName == "UI") return UI_LAYER;
  return -1;
}

SceneObject::SceneObject(std::string name) : name(std::move(name)), transform(*this) {}

SceneObject::SceneObject(const SceneObject& original)
    : Object(original),
      name(original.name),
      transform(original.transform, *this),
      activeSelf(original.activeSelf),
      layer(original.layer) {}

SceneObject::~SceneObject() {
  for (Transform* child : transform.children) {
    // Cut first, so that the child's destructor cannot reach back to this half-destroyed parent.
    child->parent = nullptr;
    delete &child->GetSceneObject();
  }
  transform.children.clear();
  components.clear();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
  auto* object = new SceneObject(std::move(name));
  if (parent) {
    // A child built under a template is dormant too, which keeps it inactive.
    object->dormant = parent->GetSceneObject().dormant;
    object->transform.parent = parent;
    parent->children.push_back(&object->transform);
  } else {
    engine::SceneRegistry::Get().AddRoot(*object);
  }
  engine::Lifecycle::Get().BecameActive(*object);
  return *object;
}

SceneObject& SceneObject::CreateTemplate(std::string name) {
  auto* object = new SceneObject(std::move(name));
  object->dormant = true;
  engine::SceneRegistry::Get().AddTemplate(*object);
  return *object;
}


SceneObject& SceneObject::Instantiate(const SceneObject& original) {
  SceneObject* copy = engine::ObjectRegistry::Get().CloneTree(original);
  engine::SceneRegistry::Get().AddRoot(*copy);
  engine::Lifecycle::Get().BecameActive(*copy);
  return *copy;
}

void SceneObject::Destroy(SceneObject& object) { engine::SceneRegistry::Get().QueueDestroy(object); }

SceneObject* SceneObject::Find(std::string_view name) { return engine::SceneRegistry::Get().Find(name); }

void SceneObject::DontDestroyOnLoad(SceneObject& object) {
  // The registry reads the flag on roots alone, so it goes on the topmost ancestor.
  SceneObject* root = &object;
  while (root->transform.GetParent()) root = &root->transform.GetParent()->GetSceneObject();
  root->survivesSceneLoads = true;
}

// Starts above every object's version, so that a new object works its answer out.
std::uint64_t SceneObject::hierarchyVersion = 1;

bool SceneObject::IsActiveInHierarchy() const {
  // The cached answer counts only for the current version. When SetActive moves the counter from 1
  // to 2, the answers stored at 1 are stale, and each object works its own out again when next
  // asked.
  if (activeVersion == hierarchyVersion) return activeInHierarchy;
  const Transform* parent = transform.GetParent();
  activeInHierarchy = activeSelf && !dormant && (!parent || parent->GetSceneObject().IsActiveInHierarchy());
  activeVersion = hierarchyVersion;
  return activeInHierarchy;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  const bool parentActive = !transform.GetParent() || transform.GetParent()->GetSceneObject().IsActiveInHierarchy();
  activeSelf = active;
  // Raised before the Lifecycle call, so that questions asked from there get the new state.
  ++hierarchyVersion;
  // Under an inactive parent the effective state is false before and after, so there is nothing to
  // report.
  if (!parentActive || dormant) return;
  if (active) {
    engine::Lifecycle::Get().BecameActive(*this);
  } else {
    engine::Lifecycle::Get().BecameInactive(*this);
  }
}

void SceneObject::SetLayerRecursively(int newLayer) {
  layer = newLayer;
  for (Transform* child : transform.GetChildren()) child->GetSceneObject().SetLayerRecursively(newLayer);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  component->owner = this;
  component->kind = component->ClassKind();
  // Taken before the move empties the pointer; the component itself keeps its address.
  Component& added = *component;
  components.push_back(std::move(component));
  engine::Lifecycle::Get().ComponentAdded(added);
}
