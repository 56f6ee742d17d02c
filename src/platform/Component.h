#pragma once
// Behaviour attached to a scene object. The engine calls the lifecycle hooks:
//   Awake        once, when the object is first active in the hierarchy (after the scene or
//                clone that made it is complete, so scene settings are already set)
//   OnEnable     when it becomes active and enabled; OnDisable when it stops being so
//   Start        once, before its first Update, at the start of the next frame
//   Update       every frame while active and enabled
//   OnDestroy    when it is destroyed (at the end of the frame that asked for it)
//   OnApplicationFocus / OnApplicationPause when the application loses or regains focus, or
//                goes to the background and comes back.
// Derive through ComponentOf<Derived> (or ComponentOf<Derived, Base>) so that clones copy it.
//
// Scene settings: a component whose fields set by the scene's author live in a struct it derives
// from, named by `using Settings = ThatStruct;`, is cloned fresh: default-constructed, then given
// the original's settings whole. Nothing the code sets travels to a clone, and no setting can be
// left out by a hand-written copy. A component without Settings is copied whole.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Object.h"

class SceneObject;
class Transform;

namespace engine {
class Lifecycle;
// A number for each component class, given in the order the classes are first asked for: a
// lookup by type compares it instead of walking the run-time type information.
int NewComponentKind();
template <class T>
int ComponentKind() {
  static const int kind = NewComponentKind();
  return kind;
}
}  // namespace engine

class Component : public Object {
 public:
  SceneObject& GetSceneObject() const { return *owner; }
  Transform& GetTransform() const;

  // The number of the component's own class (engine::ComponentKind), from when it is attached.
  int GetKind() const { return kind; }

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // A per-frame routine: step runs at once, then once per frame, after the frame's updates and
  // whatever the time scale, for as long as it returns true. It ends with its component.
  void StartRoutine(std::function<bool()> step);
  void StopAllRoutines();
  bool HasRoutines() const { return !routines.empty(); }

 protected:
  Component() = default;
  Component(const Component& original) : Object(original), enabled(original.enabled) {}
  // What a clone made fresh keeps of its original's component state.
  void TakeClonedFlags(const Component& original) { enabled = original.enabled; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Never called again once it has run: a component without an Update of its own costs its frames
  // nothing.
  virtual void Update() { updatesNothing = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual int ClassKind() const = 0;

  friend class SceneObject;
  friend class engine::Lifecycle;
  friend class engine::ObjectRegistry;

  SceneObject* owner = nullptr;
  int kind = -1;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;
  bool updatesNothing = false;
  std::vector<std::function<bool()>> routines;
};

// The Settings of a component that has none: its clone starts fresh from its default constructor.
struct NoSceneSettings {};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  // The class a component made through ComponentOf is: lookups by type take its kind for it.
  using ComponentClass = Derived;

 protected:
  using Base::Base;

 private:
  // A lookup by type takes a component's kind for its class, and a clone is made as Derived: a
  // class derived from Derived in its turn would be taken for Derived by both.
  int ClassKind() const final {
    if (typeid(*this) != typeid(Derived)) {
      throw std::logic_error(std::string("ComponentOf: ") + typeid(*this).name() + " derives from a component class; derive it through ComponentOf of its own");
    }
    return engine::ComponentKind<Derived>();
  }
  std::unique_ptr<Component> CloneComponent() const override {
    const Derived& original = static_cast<const Derived&>(*this);
    if constexpr (requires { typename Derived::Settings; }) {
      using Settings = typename Derived::Settings;
      auto copy = std::make_unique<Derived>();
      engine::AdoptCloneId(*copy, original);
      copy->TakeClonedFlags(original);
      if constexpr (!std::is_same_v<Settings, NoSceneSettings>) {
        // Copy-constructed first, so that references into the cloned tree are mapped to the copies.
        static_cast<Settings&>(*copy) = Settings(static_cast<const Settings&>(original));
      }
      return copy;
    } else {
      return std::make_unique<Derived>(original);
    }
  }
};
