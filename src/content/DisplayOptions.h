#pragma once
// The player's display options. The share of the screen's pixels the 3D view is drawn at, one
// of RENDER_SCALE_CHOICES in percent (the options screen's "3D resolution": "Full", "75%",
// "50%"), stored under "render_scale"; absent is full resolution. The size of the interface's
// texts, one of TEXT_SIZE_CHOICES in percent (the options screen's "Text size": "100%", "125%",
// "150%"), stored under "text_size"; absent is 100. Every change is stored and shown at once
// (RenderSettings, Text::SetSizeScale); a game started with --render-scale keeps that scale for its
// session and still stores the choice for the next one.

#include <array>
#include <string_view>

class DisplayOptions {
 public:
  static constexpr std::string_view RENDER_SCALE_KEY = "render_scale";
  // Full resolution first, the default.
  static constexpr std::array<int, 3> RENDER_SCALE_CHOICES = {100, 75, 50};
  static constexpr std::string_view TEXT_SIZE_KEY = "text_size";
  // The usual size first, the default.
  static constexpr std::array<int, 3> TEXT_SIZE_CHOICES = {100, 125, 150};

  // Applies the stored choices (start-up). A stored value that is not one of the choices (another
  // number, not an int) shows the default with one log line; it stays stored until the player
  // chooses again.
  static void Load();
  // The chosen percentage: one of RENDER_SCALE_CHOICES.
  static int GetRenderScalePercent();
  // Stores and applies one of RENDER_SCALE_CHOICES; anything else is a programming error
  // (std::logic_error).
  static void SetRenderScalePercent(int percent);
  static bool IsRenderScaleChoice(int percent);
  // The chosen text size: one of TEXT_SIZE_CHOICES.
  static int GetTextSizePercent();
  // Stores and applies one of TEXT_SIZE_CHOICES; anything else is a programming error.
  static void SetTextSizePercent(int percent);
};
