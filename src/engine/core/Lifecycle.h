#pragma once
// Dispatch of the component lifecycle: awake and enable as objects become active, starts and
// updates every frame, routines, application events, destruction.

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace engine {

class Lifecycle {
 public:
  static Lifecycle& Get();

  // While a scene or a template is being built, no lifecycle hook runs; Resume activates what
  // was built once the outermost build ends.
  void SuspendDuringBuild() { ++buildDepth; }
  void ResumeAfterBuild(const std::vector<SceneObject*>& builtRoots);
  bool IsBuilding() const { return buildDepth > 0; }

  // The object just became active in the hierarchy (or was created active): awake and enable
  // its components and those of its active descendants, pre-order.
  void BecameActive(SceneObject& object);
  // The object stopped being active in the hierarchy: disable the enabled components below it.
  void BecameInactive(SceneObject& object);
  void ComponentAdded(Component& component);
  void EnabledChanged(Component& component);

  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void BroadcastFocus(bool hasFocus);
  void BroadcastPause(bool paused);
  // Disables and destroys the components of the tree, children first, and deletes it.
  void DestroyTree(SceneObject& object);

  void AddRoutineOwner(Component& component);
  void Clear();

  // When true, an exception thrown by a component hook is logged and the frame goes on.
  bool catchComponentErrors = false;

  // Starts counting the hooks that fail from now on (the driver marks the start of a run).
  void MarkFailures();
  // Hooks that threw since the last mark, and the log line of the first of them.
  int FailuresSinceMark() const { return failuresSinceMark; }
  const std::string& FirstFailureSinceMark() const { return firstFailureSinceMark; }

  static std::string TypeName(const Component& component);

 private:
  void Awaken(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  template <class Call>
  void Guard(Component& component, const char* hook, Call&& call);
  void ReportError(Component& component, const char* hook, const char* what);
  void Compact();
  static void Forget(std::vector<Component*>& list, Component& component);

  int buildDepth = 0;
  std::vector<Component*> components;  // every awoken component, in the order they woke
  std::vector<Component*> unstarted;   // those of them not started yet, in the same order
  std::vector<Component*> updating;    // those of them with an Update of their own, as far as known
  bool startsPending = false;          // an unstarted component was enabled since the last starts
  std::vector<ObjectId> routineOwners;
  bool needsCompaction = false;
  int failuresSinceMark = 0;
  std::string firstFailureSinceMark;
};

}  // namespace engine
