#pragma once
// A viewport over content that may be taller than it: the children of its own layout group (or,
// without one, its first child, laid out at the viewport's width and as tall as that child's
// group needs) are laid out over the height they need and move up and down inside the viewport;
// what lies outside the viewport is neither drawn nor hit. The wheel over it, a drag on it and the keys' focus scroll it; it starts at the top each
// time it is shown.

#include "platform/Component.h"

class ScrollRect final : public ComponentOf<ScrollRect> {
 public:
  // Canvas units scrolled from the top, from 0 to GetMaxPosition().
  float GetPosition() const { return position; }
  // Kept within the content at the next layout.
  void SetPosition(float units) { position = units; }
  void ScrollBy(float units) { position += units; }
  // How far the content reaches below the viewport, as laid out last (0 when it fits).
  float GetMaxPosition() const { return maxPosition; }
  bool CanScroll() const { return maxPosition > 0.0f; }
  // Set by the layout: the content's reach, which the position is kept within.
  void SetMaxPosition(float units) {
    maxPosition = units > 0.0f ? units : 0.0f;
    if (position > maxPosition) position = maxPosition;
    if (position < 0.0f) position = 0.0f;
  }

 protected:
  void OnEnable() override { position = 0.0f; }

 private:
  float position = 0.0f;
  float maxPosition = 0.0f;
};
