#pragma once
// A text label (UTF-8), laid out inside its rectangle.

#include <string>

#include "platform/Graphic.h"

enum class TextAnchor {
  UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT,
  MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
  LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT
};

class Text final : public ComponentOf<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  float fontSize = 32.0f;  // canvas units
  bool bold = false;
  TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
  bool wrap = true;
  // Shrinks the text (down to minFontSize) until it fits its rectangle.
  bool bestFit = false;
  float minFontSize = 10.0f;
  // A dark outline for legibility over the 3D view; alpha 0 turns it off.
  Color outline = Color::Clear();

  // The player's text size: every text is laid out and drawn at fontSize times this (1 by
  // default; the options offer 1.25 and 1.5). Layouts that size themselves to their texts grow.
  static float GetSizeScale();
  static void SetSizeScale(float scale);

  // As the layout measured it for drawing: the size it is shown at in canvas units (best fit may
  // shrink it below fontSize times the size scale), whether its lines fit its rectangle at that
  // size (no word cut, no line below the rectangle), and where its lines stand on the screen in
  // pixels. Without fonts nothing is measured: the wanted size, fitting, and the whole rectangle.
  float GetShownFontSize() const { return shownFontSize; }
  bool FitsItsRect() const { return fits; }
  Rect GetInkRect() const { return inkRect; }
  void SetMeasured(float shownSize, bool fitsRect, Rect ink) {
    shownFontSize = shownSize;
    fits = fitsRect;
    inkRect = ink;
  }

 private:
  std::string text;
  float shownFontSize = 0.0f;
  bool fits = true;
  Rect inkRect;
};
