#pragma once
// A menu screen's first choice for keys and controllers: each time the screen is shown, it
// becomes the event system's home: the first control under firstSelectedUnder (a list the screen
// builds when it is shown, or later), or else firstSelected. The home takes the focus as soon as
// it can be pressed, and again when the focus has nowhere better to go.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Selectable.h"
#include "platform/Transform.h"

class MenuScreen final : public ComponentOf<MenuScreen> {
 public:
  // Scene settings.
  Ref<Selectable> firstSelected;
  Ref<Transform> firstSelectedUnder;

 protected:
  void OnEnable() override;
};
