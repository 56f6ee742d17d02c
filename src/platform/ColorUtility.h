#pragma once
// HTML colour notation: "#RGB", "#RRGGBB", "#RRGGBBAA" and a few colour names.

#include <string_view>

#include "platform/Math.h"

class ColorUtility {
 public:
  // Parses the colour into color; false (color unchanged) when the text is not a colour.
  static bool TryParseHtmlString(std::string_view html, Color& color);
};
