#pragma once
// The preferred size of an element inside a layout group, the least it may shrink to when the
// group is short of room, or its exclusion from the layout.

#include "platform/Component.h"

class LayoutElement final : public ComponentOf<LayoutElement> {
 public:
  float preferredWidth = -1.0f;  // -1: the element's own size
  float preferredHeight = -1.0f;
  // A group short of room shrinks its children towards these, each in proportion to what it can
  // give (-1: never below the preferred size). Across a group, a child never gets more than the
  // group's width (or height) when it may shrink to it.
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  // The most it may take, in a group or by its anchors (a dialog as wide as the screen allows,
  // up to this); -1: no bound.
  float maxWidth = -1.0f;
  float maxHeight = -1.0f;
  // Its preferred height is its width over this (a picture that keeps its shape); 0: none.
  float aspectRatio = 0.0f;
  float flexibleWidth = 0.0f;
  float flexibleHeight = 0.0f;
  // The preferred height grows to what the element's text needs at the width it is given (the
  // text on the element, or on its first child that has one, stretched across it), so that a
  // larger text size makes the row taller instead of cutting it.
  bool fitText = false;
  // In a wrapping row whose children do not all fit one row, the row ends after it (a label that
  // goes above its choices rather than sharing a row with some of them).
  bool endsRowWhenWrapped = false;
  bool ignoreLayout = false;
};
