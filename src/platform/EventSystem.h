#pragma once
// The interface event system of a scene: it routes pointers to controls and answers hit tests.
// The engine delivers presses and clicks in the input step of the frame.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class SceneObject;
class Selectable;
class Transform;

struct RaycastResult {
  SceneObject* sceneObject = nullptr;
};

class EventSystem final : public ComponentOf<EventSystem> {
 public:
  // The event system of the loaded scenes, or nullptr.
  static EventSystem* GetCurrent();
  // The pointer (finger id; -1 for a mouse) is over an element that hit tests consider.
  bool IsPointerOverGameObject(int pointerId) const;
  // Every element under the screen position that hit tests consider, topmost first.
  void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const;
  // The control that keys and controllers act on now (drawn with a focus frame), or nullptr.
  Selectable* GetSelected() const;
  // Puts the focus on a control; it takes it at the next layout in which it can be pressed.
  void SetSelected(Selectable* control);
  // The home of a screen being shown: the first direct child of area (if given) that can take
  // the focus, else fallback. It takes the focus as soon as it can (unless the player moves it
  // first), and whenever the control that held it is gone with nothing to stand for it.
  void SetHome(Transform* area, Selectable* fallback);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The immediate-mode interface (controls drawn and handled by code every frame, outside the
// scene). This engine's interface is retained, made of the scene's controls, so no immediate-mode
// control is ever held: HotControl is 0. Held scene controls report Selectable::IsPressed.
class ImmediateGui {
 public:
  static unsigned HotControl();
};
