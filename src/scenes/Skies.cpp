/*
 * Holds a table of sky colour sets and turns each row into a sky material through MakeSky. The
 * work happens once, on the first call to RunSkies, and later calls hand back the same list.
 * Callers therefore share the material objects, and a colour changed on one of them shows wherever
 * that sky is used.
 */
#include "scenes/Skies.h"

#include "platform/Material.h"

namespace {

struct SkyLook {
  const char* name;
  Color sky;      // straight up
  Color horizon;  // at the horizon, and the colour of the fog
  Color ground;   // below the horizon
  Color sun;      // the sun's (or moon's) glow
  float stars;    // 0 none to 1 a full starfield
};

// A row's place here is its index in the list RunSkies returns, so inserting or moving a row
// changes which sky an existing index selects.
constexpr SkyLook SKY_LOOKS[] = {
    {"SunnyDay", {0.16f, 0.42f, 0.90f, 1}, {0.70f, 0.85f, 0.98f, 1}, {0.30f, 0.34f, 0.28f, 1}, {1.0f, 0.95f, 0.80f, 1}, 0.0f},
    {"StarryNight", {0.01f, 0.015f, 0.06f, 1}, {0.07f, 0.10f, 0.22f, 1}, {0.015f, 0.015f, 0.03f, 1}, {0.55f, 0.65f, 0.95f, 1}, 1.0f},
    {"Dusk", {0.14f, 0.10f, 0.36f, 1}, {1.0f, 0.50f, 0.25f, 1}, {0.14f, 0.07f, 0.09f, 1}, {1.0f, 0.60f, 0.30f, 1}, 0.25f},
    {"Synthwave", {0.09f, 0.0f, 0.20f, 1}, {1.0f, 0.18f, 0.62f, 1}, {0.06f, 0.0f, 0.12f, 1}, {1.0f, 0.55f, 0.15f, 1}, 0.6f},
    {"GreenAurora", {0.0f, 0.08f, 0.10f, 1}, {0.12f, 0.80f, 0.52f, 1}, {0.01f, 0.05f, 0.05f, 1}, {0.50f, 1.0f, 0.80f, 1}, 0.8f},
    {"Sunrise", {0.32f, 0.52f, 0.85f, 1}, {1.0f, 0.76f, 0.52f, 1}, {0.30f, 0.25f, 0.22f, 1}, {1.0f, 0.85f, 0.60f, 1}, 0.0f},
    {"DesertHaze", {0.62f, 0.46f, 0.30f, 1}, {0.96f, 0.82f, 0.58f, 1}, {0.45f, 0.32f, 0.20f, 1}, {1.0f, 0.92f, 0.70f, 1}, 0.0f},
};

std::shared_ptr<Material> MakeSky(const SkyLook& look) {
  auto sky = std::make_shared<Material>(ShaderKind::SKY, look.name);
  sky->SetColor("_SkyColor", look.sky);
  sky->SetColor("_HorizonColor", look.horizon);
  sky->SetColor("_GroundColor", look.ground);
  sky->SetColor("_SunColor", look.sun);
  sky->SetFloat("_Stars", look.stars);
  return sky;
}

}  // namespace

const std::vector<std::shared_ptr<Material>>& Skies::RunSkies() {
  // The vector is const but the materials it points to are not, and a reference to it stays valid
  // between calls.
  static const std::vector<std::shared_ptr<Material>> skies = [] {
    std::vector<std::shared_ptr<Material>> made;
    for (const SkyLook& look : SKY_LOOKS) made.push_back(MakeSky(look));
    return made;
  }();
  return skies;
}
