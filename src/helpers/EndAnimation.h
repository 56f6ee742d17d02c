#pragma once
// Hides its object when the animation ends (an event at the end of the clip calls OnEnd).

#include "platform/Component.h"

class EndAnimation final : public ComponentOf<EndAnimation> {
 public:
  void OnEnd();
};
