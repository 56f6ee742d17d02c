#pragma once
// Lays out the active children of its object in a row or a column. Children are sized by their
// LayoutElement (or their own size) unless the group controls their size.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Text.h"

enum class LayoutDirection { HORIZONTAL, VERTICAL };

class LayoutGroup final : public ComponentOf<LayoutGroup> {
 public:
  LayoutDirection direction = LayoutDirection::VERTICAL;
  Vec4 padding{0.0f};  // left, top, right, bottom
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UPPER_CENTER;
  bool controlChildWidth = false;   // across a column, along a row
  bool controlChildHeight = false;
  bool expandChildWidth = false;    // share the free space among the children
  bool expandChildHeight = false;
  // A child that no longer fits the row starts a new row below (a column: a new column to the
  // right), so the same children form more or fewer columns as the room allows: side by side on a
  // wide screen, one above the other on a narrow one. Rows (columns) are spacing apart too;
  // children keep their preferred sizes, and rows, the block of rows and the children within a
  // row follow childAlignment.
  bool wrap = false;
  // The group's own rectangle grows along its direction to fit the children (a wrapping row
  // grows downwards to fit its rows).
  bool fitContent = false;
  // The other direction on a screen whose safe area is less wide (or less tall) than this, in
  // canvas units (0: never): a column of buttons that becomes a row on a phone held sideways, a
  // row of panels that becomes a column on a phone held upright.
  float turnBelowWidth = 0.0f;
  float turnBelowHeight = 0.0f;

  // The direction on a screen whose safe area is that large.
  LayoutDirection DirectionOn(Vec2 safeSize) const {
    const bool turn = (turnBelowWidth > 0 && safeSize.x < turnBelowWidth) || (turnBelowHeight > 0 && safeSize.y < turnBelowHeight);
    if (!turn) return direction;
    return direction == LayoutDirection::VERTICAL ? LayoutDirection::HORIZONTAL : LayoutDirection::VERTICAL;
  }
};
