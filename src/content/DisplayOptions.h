#pragma once
// The player's display option: the share of the screen's pixels the 3D view is drawn at, one of
// RENDER_SCALE_CHOICES in percent (the options screen's "3D resolution": "Full", "75%", "50%").
// Stored under "render_scale" (int percent); absent is full resolution. Every change is stored and
// drawn at once (RenderSettings); a game started with --render-scale keeps that scale for its
// session and still stores the choice for the next one.

#include <array>
#include <string_view>

class DisplayOptions {
 public:
  static constexpr std::string_view RENDER_SCALE_KEY = "render_scale";
  // Full resolution first, the default.
  static constexpr std::array<int, 3> RENDER_SCALE_CHOICES = {100, 75, 50};

  // Applies the stored choice (start-up). A stored value that is not one of the choices (another
  // number, not an int) draws at full resolution with one log line; it stays stored until the
  // player chooses again.
  static void Load();
  // The chosen percentage: one of RENDER_SCALE_CHOICES.
  static int GetRenderScalePercent();
  // Stores and applies one of RENDER_SCALE_CHOICES; anything else is a programming error
  // (std::logic_error).
  static void SetRenderScalePercent(int percent);
  static bool IsRenderScaleChoice(int percent);
};
