#pragma once
// A button: a click runs the listeners of onClick.

#include "platform/Event.h"
#include "platform/Selectable.h"

class Button final : public ComponentOf<Button, Selectable> {
 public:
  Event<> onClick;

  void OnPointerClick() override {
    if (interactable) onClick.Invoke();
  }
};
