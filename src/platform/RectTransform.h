#pragma once
// The layout of an interface element inside its parent's rectangle, in canvas units:
// anchors (fractions of the parent's size), a pivot, an offset of the pivot from the anchor
// point and a size added to the anchors' span. The engine computes the screen rectangle.

#include "platform/Component.h"
#include "platform/Math.h"

class RectTransform final : public ComponentOf<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // (0, 0) is the top left corner of the parent, (1, 1) the bottom right
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};  // x to the right, y downwards
  Vec2 sizeDelta{100.0f, 100.0f};
  // Laid out over the whole screen, whatever its parent, under the notches and rounded corners
  // too: backdrops and the dim covers behind dialogs. Everything else keeps to the screen's safe
  // area (Screen::GetSafeArea).
  bool coversScreen = false;

  // Fills the parent.
  void Stretch(float inset = 0.0f) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
  }
  // A fixed size at an anchor point of the parent, with the pivot at the same point.
  void Place(Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
  }

  // The rectangle on the screen in pixels, as laid out at the end of the last frame (after the
  // scale of the transforms above it), and the same in canvas units before scaling.
  Rect GetScreenRect() const { return screenRect; }
  Rect GetCanvasRect() const { return canvasRect; }
  // Set by the layout: the rectangle this element was given, and whether it was laid out.
  void SetComputedRects(Rect canvas, Rect screen) {
    canvasRect = canvas;
    screenRect = screen;
  }

 private:
  Rect canvasRect;
  Rect screenRect;
};
