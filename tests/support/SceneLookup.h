#pragma once
// Objects of the loaded scenes found by name, active or not, as tests look for them.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/SceneRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

inline SceneObject* FindBelow(SceneObject& object, std::string_view name) {
  if (object.GetName() == name && !object.IsMarkedForDestroy()) return &object;
  for (Transform* child : object.GetTransform().GetChildren()) {
    if (SceneObject* found = FindBelow(child->GetSceneObject(), name)) return found;
  }
  return nullptr;
}

// Finds by name among all objects of the scene, active or not.
inline SceneObject* FindInactive(const char* name) {
  for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
    if (SceneObject* found = FindBelow(*root, name)) return found;
  }
  return nullptr;
}

inline SceneObject& Named(const char* name) {
  SceneObject* object = SceneObject::Find(name);
  if (!object) object = FindInactive(name);
  if (!object) throw std::logic_error(std::string("no object named ") + name);
  return *object;
}

inline bool Shown(const char* name) {
  SceneObject* object = FindInactive(name);
  return object && object->IsActiveInHierarchy();
}

inline std::string TextOf(const char* name) { return Named(name).GetComponent<Text>()->GetText(); }
