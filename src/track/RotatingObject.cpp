/*
 * Advances the spin once per frame; with no spawner loaded, holdsWithTrack has no effect.
 */
#include "track/RotatingObject.h"

#include "platform/Time.h"
#include "track/ObjectSpawner.h"

void RotatingObject::Update() {
  if (holdsWithTrack && ObjectSpawner::INSTANCE && ObjectSpawner::INSTANCE->gamePaused) return;
  GetTransform().Rotate(direction * rotationSpeed * Time::DeltaTime(), space);
}
