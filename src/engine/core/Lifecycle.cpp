/*
 * Calls the hooks of components as their objects become active, run and go away. Awaken enters a
 * component in the lists that the start, update and broadcast passes walk, and Enable marks that
 * starts are due. Hooks may wake or destroy other components in the middle of a pass, so passes go
 * by index and a destroyed component's slot is set to null before the lists are tidied. While a
 * build is open, activation waits for ResumeAfterBuild.
 */
#include "engine/core/Lifecycle.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>

#include "engine/core/ObjectRegistry.h"
#include "platform/Log.h"

namespace engine {

Lifecycle& Lifecycle::Get() {
  static Lifecycle lifecycle;
  return lifecycle;
}

std::string Lifecycle::TypeName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle allocates with malloc, hence free as the deleter. If it fails, the mangled name
  // is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

// With catching off, an exception leaves through the caller and ends the pass. With it on,
// std::exception is logged; anything else thrown still gets through.
template <class Call>
void Lifecycle::Guard(Component& component, const char* hook, Call&& call) {
  if (!catchComponentErrors) {
    call();
    return;
  }
  try {
    call();
  } catch (const std::exception& error) {
    ReportError(component, hook, error.what());
  }
}

void Lifecycle::ReportError(Component& component, const char* hook, const char* what) {
  const std::string line = std::string("Engine: ") + TypeName(component) + "." + hook + " failed: " + what;
  // Only the first failure's line is kept, as later ones are often its consequences; the count
  // covers them all.
  if (failuresSinceMark++ == 0) firstFailureSinceMark = line;
  Log::Error(line);
}

void Lifecycle::MarkFailures() {
  failuresSinceMark = 0;
  firstFailureSinceMark.clear();
}

void Lifecycle::ResumeAfterBuild(const std::vector<SceneObject*>& builtRoots) {
  if (buildDepth > 0) --buildDepth;
  // An inner build that ends returns here and its roots are not activated by this call; with depth
  // 2, the first call gives 1 and the second activates its own roots.
  if (buildDepth > 0) return;
  for (SceneObject* root : builtRoots) {
    if (root && !root->IsMarkedForDestroy() && root->IsActiveInHierarchy()) BecameActive(*root);
  }
}

void Lifecycle::Awaken(Component& component) {
  if (component.awoken) return;
  // Set before the hook runs, so that an Awake that leads back here does not wake the component
  // twice.
  component.awoken = true;
  components.push_back(&component);
  unstarted.push_back(&component);
  updating.push_back(&component);
  Guard(component, "Awake", [&] { component.Awake(); });
}

void Lifecycle::Enable(Component& component) {
  // enabledCalled pairs the hooks: OnEnable does not repeat without an OnDisable between. A
  // component that is switched off is awoken but not enabled.
  if (component.enabledCalled || !component.enabled) return;
  component.enabledCalled = true;
  if (!component.started) startsPending = true;
  Guard(component, "OnEnable", [&] { component.OnEnable(); });
}

void Lifecycle::Disable(Component& component) {
  if (!component.enabledCalled) return;
  component.enabledCalled = false;
  Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void Lifecycle::BecameActive(SceneObject& object) {
  if (buildDepth > 0 || !object.IsActiveInHierarchy()) return;
  // Components may add or destroy others in Awake; walk by index and re-check.
  for (std::size_t i = 0; i < object.components.size(); ++i) {
    Component& component = *object.components[i];
    Awaken(component);
    // The hook just called may have deactivated the object, and then the rest of its components
    // and children must stay asleep.
    if (!object.IsActiveInHierarchy()) return;
    Enable(component);
    if (!object.IsActiveInHierarchy()) return;
  }
  for (std::size_t i = 0; i < object.GetTransform().GetChildren().size(); ++i) {
    SceneObject& child = object.GetTransform().GetChildren()[i]->GetSceneObject();
    // A child switched off itself keeps its whole subtree inactive, whatever its parent does.
    if (child.IsActiveSelf()) BecameActive(child);
  }
}

void Lifecycle::BecameInactive(SceneObject& object) {
  // Disable skips components whose OnEnable has not run, so no OnDisable comes unpaired.
  for (std::size_t i = 0; i < object.components.size(); ++i) Disable(*object.components[i]);
  for (std::size_t i = 0; i < object.GetTransform().GetChildren().size(); ++i) {
    SceneObject& child = object.GetTransform().GetChildren()[i]->GetSceneObject();
    if (child.IsActiveSelf()) BecameInactive(child);
  }
}

void Lifecycle::ComponentAdded(Component& component) {
  if (buildDepth > 0 || !component.GetSceneObject().IsActiveInHierarchy()) return;
  Awaken(component);
  // Checked again because Awake may have deactivated the object.
  if (component.GetSceneObject().IsActiveInHierarchy()) Enable(component);
}

void Lifecycle::EnabledChanged(Component& component) {
  // A change made during a build or in an inactive object calls no hook now; BecameActive reads
  // the flag when the object wakes.
  if (buildDepth > 0 || !component.GetSceneObject().IsActiveInHierarchy()) return;
  if (component.enabled) {
    Awaken(component);
    Enable(component);
  } else {
    Disable(component);
  }
}

void Lifecycle::RunStarts() {
  // Components woken during a Start also start in this pass, before any update; those not
  // active and enabled wait until they are enabled.
  if (!startsPending) return;
  // Cleared before the walk, so that a component enabled by a Start after the walk has passed it
  // sets the flag again and gets its turn in the next call.
  startsPending = false;
  for (std::size_t i = 0; i < unstarted.size(); ++i) {
    Component* component = unstarted[i];
    if (!component || component->started || !component->IsActiveAndEnabled()) continue;
    component->started = true;
    // The slot is emptied before Start, which may grow the list; the nulls are erased after the
    // loop so that indexes hold.
    unstarted[i] = nullptr;
    Guard(*component, "Start", [&] { component->Start(); });
  }
  std::erase(unstarted, nullptr);
}

void Lifecycle::RunUpdates() {
  // Components woken during this pass start next frame, so they are not updated now.
  const std::size_t count = updating.size();
  bool forgotten = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = updating[i];
    if (!component) {
      forgotten = true;
      continue;
    }
    if (!component->started || !component->IsActiveAndEnabled()) continue;
    Guard(*component, "Update", [&] { component->Update(); });
    // Update may have destroyed the component or cleared the list, so the slot is compared before
    // the component is touched again.
    if (i < updating.size() && updating[i] == component && component->updatesNothing) {
      updating[i] = nullptr;
      forgotten = true;
    }
  }
  if (forgotten) std::erase(updating, nullptr);
}

void Lifecycle::AddRoutineOwner(Component& component) {
  // Owners are kept by id, once each, and looked up again on every pass, so no pointer to a
  // destroyed owner is held.
  if (std::find(routineOwners.begin(), routineOwners.end(), component.GetInstanceId()) == routineOwners.end()) {
    routineOwners.push_back(component.GetInstanceId());
  }
}

void Lifecycle::RunRoutines() {
  for (std::size_t i = 0; i < routineOwners.size();) {
    auto* owner = static_cast<Component*>(ObjectRegistry::Get().Lookup(routineOwners[i]));
    if (!owner || owner->routines.empty()) {
      // The next owner slides into this index, so it is not advanced. An owner dropped here needs
      // AddRoutineOwner again for new routines.
      routineOwners.erase(routineOwners.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The routines of an inactive owner pause and keep their place.
    if (owner->GetSceneObject().IsActiveInHierarchy()) {
      // A step may start further routines (they take their first step themselves) or stop all.
      const std::size_t count = owner->routines.size();
      for (std::size_t r = 0; r < count && r < owner->routines.size(); ++r) {
        // The step runs from a local, so that a routine that clears its owner's list does not
        // destroy the function it is running in.
        std::function<bool()> step = std::move(owner->routines[r]);
        // Stays false when the step throws and the error is caught, which ends that routine.
        bool more = false;
        Guard(*owner, "routine", [&] { more = step(); });
        if (more && r < owner->routines.size()) owner->routines[r] = std::move(step);
      }
      std::erase_if(owner->routines, [](const std::function<bool()>& step) { return !step; });
    }
    ++i;
  }
}

void Lifecycle::BroadcastFocus(bool hasFocus) {
  // Components woken by these hooks lie past the count and are not told.
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (component && component->IsActiveAndEnabled()) Guard(*component, "OnApplicationFocus", [&] { component->OnApplicationFocus(hasFocus); });
  }
}

void Lifecycle::BroadcastPause(bool paused) {
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (component && component->IsActiveAndEnabled()) Guard(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
  }
}

void Lifecycle::DestroyTree(SceneObject& object) {
  // Walks a copy of the child list, which may change while the children are torn down.
  for (Transform* child : std::vector<Transform*>(object.GetTransform().GetChildren())) DestroyTree(child->GetSceneObject());
  for (auto& component : object.components) {
    // OnDisable comes before OnDestroy; a component that never woke gets neither.
    Disable(*component);
    if (component->awoken) Guard(*component, "OnDestroy", [&] { component->OnDestroy(); });
    auto found = std::find(components.begin(), components.end(), component.get());
    if (found != components.end()) {
      *found = nullptr;
      needsCompaction = true;
    }
    if (!component->started) Forget(unstarted, *component);
    if (!component->updatesNothing) Forget(updating, *component);
  }
  if (needsCompaction) Compact();
}

void Lifecycle::Compact() {
  // Only between passes: the passes walk by index.
  components.erase(std::remove(components.begin(), components.end(), nullptr), components.end());
  needsCompaction = false;
}

void Lifecycle::Forget(std::vector<Component*>& list, Component& component) {
  // Writes null instead of erasing, so that a pass under way keeps its indexes.
  std::replace(list.begin(), list.end(), &component, static_cast<Component*>(nullptr));
}

// Drops the pointers without calling any hook, and leaves catchComponentErrors as set.
void Lifecycle::Clear() {
  components.clear();
  unstarted.clear();
  updating.clear();
  startsPending = false;
  routineOwners.clear();
  buildDepth = 0;
  needsCompaction = false;
  MarkFailures();
}

}  // namespace engine
