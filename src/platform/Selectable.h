#pragma once
// Base of the controls a pointer can press. The colour of the target graphic is multiplied by a
// tint for the current state.

#include "platform/Component.h"
#include "platform/Graphic.h"
#include "platform/Math.h"
#include "platform/Object.h"

// The arrow keys that move the focus away from a control.
enum class Navigation {
  ALL,
  // Up and Down only: Left and Right reach the game (the garage browses its cars with them).
  VERTICAL,
};

class Selectable : public Component {
 public:
  bool interactable = true;
  // Keys and controllers can move the focus onto it. Off for controls that have keys of their own
  // (the run's pause button), so that the arrows still steer beside them.
  bool focusable = true;
  Navigation navigation = Navigation::ALL;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
  Color normalTint = Color::White();
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  // A pointer went down on this control and has not been released.
  bool IsPressed() const { return pressed; }
  Color GetCurrentTint() const { return !interactable ? disabledTint : (pressed ? pressedTint : normalTint); }

  // The engine's event system reports pointer presses and releases.
  void SetPressed(bool value) { pressed = value; }
  // A press released over the control: a click, a toggle or the opening of a list.
  virtual void OnPointerClick() = 0;

 protected:
  Selectable() = default;
  Selectable(const Selectable& original) : Component(original), interactable(original.interactable), focusable(original.focusable),
      navigation(original.navigation), targetGraphic(original.targetGraphic), normalTint(original.normalTint),
      pressedTint(original.pressedTint), disabledTint(original.disabledTint) {}

 private:
  bool pressed = false;
};
