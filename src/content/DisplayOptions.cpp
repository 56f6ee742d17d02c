/*
 * Loads, reports and changes the resolution scale of the 3D view, stored as a whole percentage
 * from a fixed list of choices. The current value lives in the render settings and is not cached
 * here. A missing or unusable stored value falls back to the first choice, and the stored value is
 * left as it is.
 */
#include "content/DisplayOptions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/RenderSettings.h"

namespace {

// Three choices a, b and c read as "a, b or c".
std::string ChoicesText() {
  std::string text;
  for (std::size_t i = 0; i < DisplayOptions::RENDER_SCALE_CHOICES.size(); ++i) {
    if (i > 0) text += i + 1 == DisplayOptions::RENDER_SCALE_CHOICES.size() ? " or " : ", ";
    text += std::to_string(DisplayOptions::RENDER_SCALE_CHOICES[i]);
  }
  return text;
}

void Apply(int percent) { RenderSettings::SetRenderScale(static_cast<float>(percent) / 100.0f); }

}  // namespace

bool DisplayOptions::IsRenderScaleChoice(int percent) {
  return std::find(RENDER_SCALE_CHOICES.begin(), RENDER_SCALE_CHOICES.end(), percent) != RENDER_SCALE_CHOICES.end();
}

void DisplayOptions::Load() {
  const int full = RENDER_SCALE_CHOICES.front();
  if (!PlayerPrefs::HasKey(RENDER_SCALE_KEY)) {
    Apply(full);
    return;
  }
  const int stored = PlayerPrefs::GetInt(RENDER_SCALE_KEY, -1);
  if (IsRenderScaleChoice(stored)) {
    Apply(stored);
    return;
  }
  // A value of another type reads as whichever fallback is asked for.
  const bool wholeNumber = PlayerPrefs::GetInt(RENDER_SCALE_KEY, -2) == stored;
  // A stored 60 answers 60 to both reads, while a value of another type answers -1 and then -2.
  const std::string what = wholeNumber ? "is " + std::to_string(stored) + " percent" : "is not a whole number";
  Log::Warning("DisplayOptions: the stored render scale " + what + ", not one of " + ChoicesText() +
               "; the 3D view is drawn at full resolution");
  Apply(full);
}

int DisplayOptions::GetRenderScalePercent() {
  // Rounded, not truncated, because a factor such as 0.7 has no exact float form and could
  // otherwise come out one percent low.
  const int percent = static_cast<int>(std::lround(RenderSettings::GetRenderScale() * 100.0f));
  // The nearest choice: the scale may have been set outside this class (a test, a tool).
  return *std::min_element(RENDER_SCALE_CHOICES.begin(), RENDER_SCALE_CHOICES.end(),
                           [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
}

void DisplayOptions::SetRenderScalePercent(int percent) {
  // Checked first, so a rejected value changes neither the picture nor the stored setting.
  if (!IsRenderScaleChoice(percent)) {
    throw std::logic_error("DisplayOptions: " + std::to_string(percent) + " percent is not one of the render scale choices " + ChoicesText());
  }
  Apply(percent);
  PlayerPrefs::SetInt(RENDER_SCALE_KEY, percent);
}
