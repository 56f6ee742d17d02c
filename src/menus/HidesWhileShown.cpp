/*
 * Switches the listed objects off on enable and on again on disable, whatever their state was
 * before.
 */
#include "menus/HidesWhileShown.h"

#include "platform/SceneObject.h"

void HidesWhileShown::OnEnable() {
  for (const Ref<SceneObject>& other : hidden) {
    if (SceneObject* object = other.Get()) object->SetActive(false);
  }
}

void HidesWhileShown::OnDisable() {
  for (const Ref<SceneObject>& other : hidden) {
    if (SceneObject* object = other.Get()) object->SetActive(true);
  }
}
