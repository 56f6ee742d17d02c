/*
 * Ties a component to its owner object and to the Lifecycle, which is told when the enabled flag
 * changes or a routine starts running.
 */
#include "platform/Component.h"

#include "engine/core/Lifecycle.h"
#include "platform/SceneObject.h"

int engine::NewComponentKind() {
  static int kinds = 0;
  return kinds++;
}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (owner) engine::Lifecycle::Get().EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->IsActiveInHierarchy(); }

void Component::StartRoutine(std::function<bool()> step) {
  // The first step runs at once; a routine that ends there is not stored.
  if (!step || !step()) return;
  routines.push_back(std::move(step));
  engine::Lifecycle::Get().AddRoutineOwner(*this);
}

void Component::StopAllRoutines() { routines.clear(); }
