/*
 * Serves two percentage options, each described by one constant record that ties a stored key and
 * its permitted values to the function that puts a value into effect. Loading reads the store and
 * applies the result without writing; setting checks the value, applies it and then stores it. No
 * current value is kept here: the getters read the scale in effect back from RenderSettings and
 * Text and turn it into the nearest choice.
 */
#include "content/DisplayOptions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/RenderSettings.h"
#include "platform/Text.h"

namespace {

using Choices = std::array<int, 3>;

// One option of a few percentages: where it is stored, what it is called in a log line, what it
// does and what the default shows.
struct ChoiceOption {
  std::string_view key;
  const Choices& choices;
  const char* name;
  const char* byDefault;
  void (*apply)(int percent);
};

void ApplyRenderScale(int percent) { RenderSettings::SetRenderScale(static_cast<float>(percent) / 100.0f); }
void ApplyTextSize(int percent) { Text::SetSizeScale(static_cast<float>(percent) / 100.0f); }

const ChoiceOption RENDER_SCALE{DisplayOptions::RENDER_SCALE_KEY, DisplayOptions::RENDER_SCALE_CHOICES, "render scale",
                                "the 3D view is drawn at full resolution", ApplyRenderScale};
const ChoiceOption TEXT_SIZE{DisplayOptions::TEXT_SIZE_KEY, DisplayOptions::TEXT_SIZE_CHOICES, "text size",
                             "texts are shown at their usual size", ApplyTextSize};

std::string ChoicesText(const Choices& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // The last value is joined with "or", the others with commas: {100, 75, 50} becomes "100, 75
    // or 50".
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += std::to_string(choices[i]);
  }
  return text;
}

bool IsChoice(const Choices& choices, int percent) { return std::find(choices.begin(), choices.end(), percent) != choices.end(); }

void Load(const ChoiceOption& option) {
  // The first choice is the default, so the order of the arrays in the header matters.
  const int usual = option.choices.front();
  if (!PlayerPrefs::HasKey(option.key)) {
    option.apply(usual);
    return;
  }
  const int stored = PlayerPrefs::GetInt(option.key, -1);
  if (IsChoice(option.choices, stored)) {
    option.apply(stored);
    return;
  }
  // A value of another type reads as whichever fallback is asked for.
  const bool wholeNumber = PlayerPrefs::GetInt(option.key, -2) == stored;
  // A stored 60 reads as 60 both times and is logged as "is 60 percent"; a stored text reads as -1
  // and then -2, so it is logged as no whole number.
  const std::string what = wholeNumber ? "is " + std::to_string(stored) + " percent" : "is not a whole number";
  Log::Warning("DisplayOptions: the stored " + std::string(option.name) + " " + what + ", not one of " + ChoicesText(option.choices) +
               "; " + option.byDefault);
  option.apply(usual);
}

void Set(const ChoiceOption& option, int percent) {
  // Checked before anything changes, so a refused value leaves both the display and the store as
  // they were.
  if (!IsChoice(option.choices, percent)) {
    throw std::logic_error("DisplayOptions: " + std::to_string(percent) + " percent is not one of the " + option.name + " choices " +
                           ChoicesText(option.choices));
  }
  option.apply(percent);
  PlayerPrefs::SetInt(option.key, percent);
}

// The nearest choice to what is shown: it may have been set outside this class (a test, a tool).
int Nearest(const Choices& choices, float shown) {
  // Rounded rather than cut off, so a float just under a whole percent does not lose one. A shown
  // scale of 0.6 gives 60, which lies 40, 15 and 10 away from 100, 75 and 50, so 50 is returned.
  const int percent = static_cast<int>(std::lround(shown * 100.0f));
  return *std::min_element(choices.begin(), choices.end(), [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
}

}  // namespace

bool DisplayOptions::IsRenderScaleChoice(int percent) { return IsChoice(RENDER_SCALE_CHOICES, percent); }

void DisplayOptions::Load() {
  ::Load(RENDER_SCALE);
  ::Load(TEXT_SIZE);
}

int DisplayOptions::GetRenderScalePercent() { return Nearest(RENDER_SCALE_CHOICES, RenderSettings::GetRenderScale()); }

void DisplayOptions::SetRenderScalePercent(int percent) { Set(RENDER_SCALE, percent); }

int DisplayOptions::GetTextSizePercent() { return Nearest(TEXT_SIZE_CHOICES, Text::GetSizeScale()); }

void DisplayOptions::SetTextSizePercent(int percent) { Set(TEXT_SIZE, percent); }
