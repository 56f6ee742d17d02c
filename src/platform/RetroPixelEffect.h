#pragma once
// The retro-pixel camera effect: the camera renders at a coarse resolution with a reduced colour
// palette and the picture is scaled up without smoothing. Off until enabled.

#include "platform/Component.h"

class RetroPixelEffect final : public ComponentOf<RetroPixelEffect> {
 public:
  RetroPixelEffect() { SetEnabled(false); }

  int pixelHeight = 160;   // rows of the coarse picture
  int colorLevels = 6;     // levels per colour channel
};
