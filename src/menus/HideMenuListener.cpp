/*
 * Mirrors this component's enabling and disabling onto a second scene object, if that one can
 * still be reached.
 */
#include "menus/HideMenuListener.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

void HideMenuListener::OnEnable() {
  if (SceneObject* companion = sceneObjectToHideAsWell.Get()) companion->SetActive(true);
}

void HideMenuListener::OnDisable() {
  if (SceneObject* companion = sceneObjectToHideAsWell.Get()) {
    companion->SetActive(false);
  } else if (sceneObjectToHideAsWell.GetId() != 0) {
    // Only a non-zero id that yields no object is reported; an id of zero stays silent.
    Log::Warning("Menus: For some reason the scene object to hide as well (possibly Garage Car) is destroyed.");
  }
}
