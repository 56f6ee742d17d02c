#pragma once
// Whether a touch lands on a control of the interface, in which case it must not steer the car.

#include "platform/Input.h"
#include "platform/Math.h"

class SceneObject;

class InputManager {
 public:
  // The touch counts as a press on an interface button.
  static bool PressedButton(const Touch& touch);
  // The topmost object of the interface layer "UI" at the screen position, or nullptr.
  static SceneObject* GetUIObject(Vec2 position);
  // A control of the interface is being held right now.
  static bool GUIButtonDown();
};
