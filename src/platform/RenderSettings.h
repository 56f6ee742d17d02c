#pragma once
// The scene's sky and the environment light that comes from it.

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
};
