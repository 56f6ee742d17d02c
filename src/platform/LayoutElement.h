#pragma once
// The preferred size of an element inside a layout group, or its exclusion from the layout.

#include "platform/Component.h"

class LayoutElement final : public ComponentOf<LayoutElement> {
 public:
  float preferredWidth = -1.0f;  // -1: the element's own size
  float preferredHeight = -1.0f;
  float flexibleWidth = 0.0f;
  float flexibleHeight = 0.0f;
  bool ignoreLayout = false;
};
