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

 private:
  std::string text;
};
