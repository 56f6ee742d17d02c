/*
 * Decides whether a touch belongs to the interface. A held immediate-mode control settles it at
 * once; otherwise the event system must report the pointer over an object, and a raycast at the
 * touch position must find a button.
 */
#include "run/InputManager.h"

#include <vector>

#include "platform/Button.h"
#include "platform/EventSystem.h"
#include "platform/SceneObject.h"

bool InputManager::PressedButton(const Touch& touch) {
  if (GUIButtonDown()) return true;
  EventSystem* eventSystem = EventSystem::GetCurrent();
  if (!eventSystem) return false;
  if (!eventSystem->IsPointerOverGameObject(touch.fingerId)) return false;
  SceneObject* object = GetUIObject(touch.position);
  // Only the first hit on the UI layer is asked, so an object without a Button lying over a button
  // gives false.
  return object && object->GetComponent<Button>();
}

SceneObject* InputManager::GetUIObject(Vec2 position) {
  EventSystem* eventSystem = EventSystem::GetCurrent();
  if (!eventSystem) return nullptr;
  std::vector<RaycastResult> hits;
  eventSystem->RaycastAll(position, hits);
  const int uiLayer = NameToLayer("UI");
  for (const RaycastResult& hit : hits) {
    if (hit.sceneObject && hit.sceneObject->GetLayer() == uiLayer) return hit.sceneObject;
  }
  return nullptr;
}

bool InputManager::GUIButtonDown() { return ImmediateGui::HotControl() != 0; }
