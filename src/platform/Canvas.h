#pragma once
// The root of a screen-space interface drawn over the 3D view. Canvas units are scaled to
// pixels so that the reference resolution fits the screen (blending width and height by match),
// and more on a dense screen, so that a finger can press every control: there the scale grows
// until smallestControl units measure fingerMillimetres on the glass.

#include "platform/Component.h"
#include "platform/Math.h"

class Canvas final : public ComponentOf<Canvas> {
 public:
  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;  // 0: scale by width, 1: by height
  int sortingOrder = 0;             // higher canvases are drawn over lower ones and hit first
  // While this canvas shows, the game reads no keys, touches or controller axis: only the
  // interface (its controls and the focus) takes input, as over a full-screen video.
  bool capturesInput = false;
  // No control of this canvas takes the focus by itself: it is framed once the player moves the
  // frame with an arrow key, so that Return or Space pressed for something else press nothing
  // (a video's "Skip").
  bool focusWaitsForArrows = false;

  // The least height and width of every control on the canvas, in canvas units, and what it must
  // measure on a screen whose density is known (9 mm: a fingertip).
  float smallestControl = 84.0f;
  float fingerMillimetres = 9.0f;

  // Pixels per canvas unit for a screen of this size and density (dots per inch; 0 or less: not
  // known, the reference resolution alone decides).
  float GetScaleFactor(float screenWidth, float screenHeight, float dpi) const;
};
