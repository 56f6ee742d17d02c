#pragma once
// A menu screen's first choice for keys and controllers: each time the screen is shown, the focus
// goes to the first control under firstSelectedUnder (a list built when the screen is shown; this
// component comes after the one that builds it), or else to firstSelected.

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
