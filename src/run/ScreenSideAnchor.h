#pragma once
// Keeps an object in front of the camera at a share of the half-width of the view, whatever
// the shape of the screen: the direction arrows stay at the sides in landscape and in portrait.

#include "platform/Component.h"

class ScreenSideAnchor final : public ComponentOf<ScreenSideAnchor> {
 public:
  // -1 the left side, +1 the right side, scaled: 0.6 puts the object 60 % of the way out.
  float side = 0.6f;

 protected:
  void Update() override;
};
