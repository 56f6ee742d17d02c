#pragma once
// An on/off control: a click flips it; the check graphic is shown while it is on.

#include "platform/Event.h"
#include "platform/Graphic.h"
#include "platform/Selectable.h"

class Toggle final : public ComponentOf<Toggle, Selectable> {
 public:
  Event<bool> onValueChanged;
  Ref<Graphic> checkGraphic;

  bool IsOn() const { return isOn; }
  // Sets the value; the listeners run when it changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick() override {
    if (interactable) SetIsOn(!isOn);
  }

 private:
  bool isOn = false;
};
