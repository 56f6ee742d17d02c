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

#include <functional>
#include <memory>
#include <vector>

#include "platform/Object.h"

class SceneObject;
class Transform;

namespace engine {
class Lifecycle;
}

class Component : public Object {
 public:
  SceneObject& GetSceneObject() const { return *owner; }
  Transform& GetTransform() const;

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

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

  friend class SceneObject;
  friend class engine::Lifecycle;
  friend class engine::ObjectRegistry;

  SceneObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;
  std::vector<std::function<bool()>> routines;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
 protected:
  using Base::Base;

 private:
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};
