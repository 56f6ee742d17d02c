#pragma once
// A node of a scene: name, active flag, layer, transform and components.
// The engine owns every scene object; game code holds pointers or Ref<SceneObject>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace engine {
class Lifecycle;
class SceneRegistry;
}

// Named layers; the interface elements that hit tests consider are on UI.
enum Layer : int { DEFAULT_LAYER = 0, UI_LAYER = 5 };
int NameToLayer(std::string_view layerName);  // "Default" 0, "UI" 5, anything else -1

namespace engine {
// T is a component class of its own, made through ComponentOf<T> and final: a component is a T
// exactly when its kind is T's.
template <class T>
constexpr bool IS_COMPONENT_CLASS = [] {
  if constexpr (requires { typename T::ComponentClass; }) {
    return std::is_final_v<T> && std::is_same_v<typename T::ComponentClass, T>;
  } else {
    return false;
  }
}();

// The component as a T (a base class or an interface), or nullptr: what the run-time type
// information says is kept by kind, so that it is asked once for each class of component.
template <class T>
T* ComponentAs(Component& component) {
  static std::vector<signed char> known;  // by kind: 1 is a T, -1 is not, 0 not asked yet
  const auto kind = static_cast<std::size_t>(component.GetKind());
  if (component.GetKind() < 0) return dynamic_cast<T*>(&component);
  if (kind >= known.size()) known.resize(kind + 1, 0);
  if (known[kind] == 0) known[kind] = dynamic_cast<T*>(&component) ? 1 : -1;
  if (known[kind] < 0) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(&component);
  } else {
    return dynamic_cast<T*>(&component);
  }
}

// The component as a T, or nullptr: a dynamic_cast that compares the kind where T is a component
// class of its own.
template <class T>
T* CastComponent(Component& component) {
  if constexpr (IS_COMPONENT_CLASS<T>) {
    return component.GetKind() == ComponentKind<T>() ? static_cast<T*>(&component) : nullptr;
  } else {
    return ComponentAs<T>(component);
  }
}
}  // namespace engine

class SceneObject final : public Object {
 public:
  // A new, active, empty object. With a parent it becomes that parent's last child (a child of a
  // template is part of the template); without one it is placed at the top level of the scene.
  static SceneObject& Create(std::string name, Transform* parent = nullptr);
  // A new template root: a dormant object kept outside every scene, never updated or drawn,
  // that Instantiate copies. Templates live until the engine is reset.
  static SceneObject& CreateTemplate(std::string name);
  // A copy of the whole tree of original with all its components, placed at the top level of
  // the current scene. References inside the copied tree point to the copies.
  static SceneObject& Instantiate(const SceneObject& original);
  // Destroys the object, its children and their components at the end of the frame.
  static void Destroy(SceneObject& object);
  // The first active object with this name in the loaded scenes (depth first, pre-order), or nullptr.
  static SceneObject* Find(std::string_view name);
  // Keeps a top-level object (and its tree) when another scene is loaded.
  static void DontDestroyOnLoad(SceneObject& object);

  ~SceneObject() override;

  const std::string& GetName() const { return name; }
  void SetName(std::string newName) { name = std::move(newName); }
  bool IsActiveSelf() const { return activeSelf; }
  // The object and all of its parents are active (and it is not a template).
  bool IsActiveInHierarchy() const;
  void SetActive(bool active);
  int GetLayer() const { return layer; }
  void SetLayer(int newLayer) { layer = newLayer; }
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int newLayer);
  bool IsTemplate() const { return dormant; }
  bool IsMarkedForDestroy() const { return markedForDestroy; }
  bool SurvivesSceneLoads() const { return survivesSceneLoads; }

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }

  // Adds a component. On an object active in the hierarchy outside a scene build, Awake and
  // OnEnable run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    AttachComponent(std::move(component));
    return result;
  }
  // The first component of type T on this object, or nullptr.
  template <class T>
  T* GetComponent() const {
    if constexpr (engine::IS_COMPONENT_CLASS<T>) {
      const int kind = engine::ComponentKind<T>();
      for (const auto& component : components) {
        if (component->GetKind() == kind) return static_cast<T*>(component.get());
      }
    } else {
      for (const auto& component : components) {
        if (auto* typed = engine::ComponentAs<T>(*component)) return typed;
      }
    }
    return nullptr;
  }
  // The first T on this object or a descendant, depth first, pre-order; inactive objects are
  // skipped (with their subtrees) unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeSelf) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform.GetChildren()) {
      if (T* found = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeSelf) return;
    for (const auto& component : components) {
      if (auto* typed = engine::ComponentAs<T>(*component)) out.push_back(typed);
    }
    for (Transform* child : transform.GetChildren()) {
      child->GetSceneObject().GetComponentsInChildren<T>(out, includeInactive);
    }
  }
  // The first T on this object or one of its ancestors, or nullptr.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* at = &transform; at; at = at->GetParent()) {
      if (T* found = at->GetSceneObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& GetComponents() const { return components; }

 private:
  friend class engine::Lifecycle;
  friend class engine::SceneRegistry;
  friend class engine::ObjectRegistry;
  friend class Transform;

  explicit SceneObject(std::string name);
  SceneObject(const SceneObject& original);
  void AttachComponent(std::unique_ptr<Component> component);

  std::string name;
  Transform transform;
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool dormant = false;
  // IsActiveInHierarchy as worked out at hierarchyVersion, which every change of an active flag
  // or of a parent moves on: asked again and again in a frame, it walks the parents only once.
  mutable bool activeInHierarchy = false;
  mutable std::uint64_t activeVersion = 0;
  static std::uint64_t hierarchyVersion;
  bool markedForDestroy = false;
  bool survivesSceneLoads = false;
  int layer = DEFAULT_LAYER;
};

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner->GetComponentInChildren<T>(includeInactive);
}
