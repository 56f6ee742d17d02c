#pragma once
// The scene's sky and the environment light that comes from it, and how many of the screen's
// pixels the 3D view is drawn at.

#include <memory>

#include "platform/Material.h"
#include "platform/Math.h"

class RenderSettings {
 public:
  static std::shared_ptr<Material> GetSkybox();
  static void SetSkybox(std::shared_ptr<Material> sky);
  // Recomputes the ambient light (sky, horizon and ground colours) from the sky material.
  static void UpdateEnvironment();
  static Color GetAmbientSky();
  static Color GetAmbientEquator();
  static Color GetAmbientGround();
  // Distance fog in the horizon colour; 0 turns it off.
  static float GetFogDensity();
  static void SetFogDensity(float density);

  // The 3D view is drawn at this share of the screen's pixels in each direction and scaled up to
  // the screen (the interface is always drawn at every pixel): 1, the default, draws them all; a
  // smaller share costs slow devices less. The window applies it from its next drawn frame on,
  // unless the game was started with a fixed scale (the command line's --render-scale).
  static constexpr float MIN_RENDER_SCALE = 0.25f;
  static float GetRenderScale();
  // Values outside MIN_RENDER_SCALE to 1 are clamped; one that is not a number counts as 1.
  static void SetRenderScale(float scale);
};
