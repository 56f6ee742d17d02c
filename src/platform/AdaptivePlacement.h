#pragma once
// Two places for one element, chosen by the room its parent gives it: the wide one while the
// parent's rectangle is at least minWidth canvas units wide, the narrow one otherwise (a screen's
// title beside its back control on a wide screen, on a row of its own on a narrow one). The layout
// puts the chosen one on the element's RectTransform before placing it.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"

class AdaptivePlacement final : public ComponentOf<AdaptivePlacement> {
 public:
  struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    static Placement Of(const RectTransform& rect) {
      return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
    }
    void ApplyTo(RectTransform& rect) const {
      rect.anchorMin = anchorMin;
      rect.anchorMax = anchorMax;
      rect.pivot = pivot;
      rect.anchoredPosition = anchoredPosition;
      rect.sizeDelta = sizeDelta;
    }
  };

  float minWidth = 0.0f;
  Placement wide;
  Placement narrow;

  // Which one the last layout chose.
  bool IsWide() const { return wideNow; }
  void SetWide(bool value) { wideNow = value; }

 private:
  bool wideNow = true;
};
