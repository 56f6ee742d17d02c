#include "scenes/PlayerCarScene.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/Material.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "run/CarController.h"
#include "run/ScreenSideAnchor.h"
#include "scenes/PlayerCarContent.h"
#include "scenes/SoundBank.h"
#include "track/ObjectSpawner.h"

namespace {

// Two white triangles flat in the x-y plane, drawn with both windings so that they show from
// either side (an arrow turned round, a marker whichever way the camera looks at it).
std::shared_ptr<Mesh> FlatMesh(const char* name, std::initializer_list<Vec3> corners) {
  auto mesh = std::make_shared<Mesh>();
  const Color color(1, 1, 1, 1);
  for (const Vec3& p : corners) {
    mesh->positions.push_back(p);
    mesh->normals.push_back({0, 0, -1});
    mesh->uvs.push_back({0, 0});
    mesh->colors.push_back(color);
  }
  for (std::uint32_t i = 0; i < 6; ++i) mesh->indices.push_back(i);
  for (std::uint32_t i = 0; i < 6; i += 3) mesh->indices.insert(mesh->indices.end(), {i, i + 2, i + 1});
  mesh->name = name;
  mesh->RecalculateBounds();
  mesh->Apply();
  return mesh;
}

// An arrow head pointing left (-x), facing the camera.
std::shared_ptr<Mesh> ArrowMesh() {
  const Vec3 tip{-0.5f, 0, 0}, top{0.25f, 0.45f, 0}, bottom{0.25f, -0.45f, 0}, notch{0.05f, 0, 0};
  return FlatMesh("Arrow", {tip, top, notch, tip, notch, bottom});
}

// The player's marker floats this high over the road (above the tallest car's roof), this wide.
const Vec3 MARKER_POSITION{0.0f, 2.1f, -0.4f};
constexpr float MARKER_SIZE = 0.9f;
// Tilted back towards the camera, which looks down on the car from behind.
constexpr float MARKER_TILT_DEGREES = -30.0f;

// How far out to the sides of the view the arrows stand (1 would be the screen's edge).
constexpr float ARROW_SIDE_SHARE = 0.55f;

Transform& BuildArrow(SceneObject& camera, const char* name, float side) {
  static std::shared_ptr<Material> material;
  if (!material) {
    material = std::make_shared<Material>(ShaderKind::UNLIT, "Arrow");
    material->SetColor("_Color", Color(1, 1, 1, 0.55f));
    material->transparent = true;
  }
  SceneObject& arrow = SceneObject::Create(name, &camera.GetTransform());
  MeshRenderer& renderer = arrow.AddComponent<MeshRenderer>();
  renderer.mesh = ArrowMesh();
  renderer.SetSharedMaterial(material);
  // Low in the view, at the sides: where a tap steers that way, in landscape and in portrait.
  arrow.GetTransform().SetLocalPosition({side * 2.6f, -1.4f, 5.0f});
  arrow.AddComponent<ScreenSideAnchor>().side = side * ARROW_SIDE_SHARE;
  // The right arrow is the left one turned round about its vertical axis.
  if (side > 0) arrow.GetTransform().SetLocalEulerAngles({0, 180, 0});
  return arrow.GetTransform();
}

// A chevron pointing down, in the plane facing the camera behind the car.
std::shared_ptr<Mesh> MarkerMesh() {
  const Vec3 left{-0.5f, 0.4f, 0}, right{0.5f, 0.4f, 0}, notch{0, 0.08f, 0}, tip{0, -0.4f, 0};
  return FlatMesh("Player Marker", {left, notch, tip, notch, right, tip});
}

// Over the roof: in a race the player finds the car among the others at a glance.
void BuildPlayerMarker(Transform& highlight) {
  auto material = std::make_shared<Material>(ShaderKind::UNLIT, "Player Marker");
  material->SetColor("_Color", Color(0.35f, 0.95f, 1.0f, 1));
  SceneObject& marker = SceneObject::Create("_PlayerMarker", &highlight);
  MeshRenderer& renderer = marker.AddComponent<MeshRenderer>();
  renderer.mesh = MarkerMesh();
  renderer.SetSharedMaterial(material);
  marker.GetTransform().SetLocalPosition(MARKER_POSITION);
  marker.GetTransform().SetLocalScale({MARKER_SIZE, MARKER_SIZE, 1});
  marker.GetTransform().SetLocalEulerAngles({MARKER_TILT_DEGREES, 0, 0});
}

SceneObject& BuildHighlightQuad(Transform& parent) {
  auto material = std::make_shared<Material>(ShaderKind::GLOW, "Highlight");
  material->SetColor("_Color", Color(0.1f, 0.9f, 1.0f, 0.5f));
  material->SetColor("_GlowColor", Color(0.1f, 0.9f, 1.0f, 1));
  material->SetColor("_GlowTexColor", Color(0.6f, 1.0f, 1.0f, 1));
  material->transparent = true;
  SceneObject& quad = SceneObject::Create("_HighlightQuad", &parent);
  MeshRenderer& renderer = quad.AddComponent<MeshRenderer>();
  renderer.mesh = MeshBuilder::Plane(1.9f, 4.2f);
  renderer.SetSharedMaterial(material);
  quad.GetTransform().SetLocalPosition({0, 0.02f, 0});
  BuildPlayerMarker(quad.GetTransform());
  quad.SetActive(false);
  return quad;
}

}  // namespace

CarController& BuildPlayerCar(ObjectSpawner& spawner, SceneObject& camera) {
  SceneObject& car = SceneObject::Create("_PlayerCar");
  PlayerCarContent::BuildPlayerCarRig(car.GetTransform());
  Transform& effects = PlayerCarContent::BuildEffectsHolder(car.GetTransform());
  SceneObject& highlight = BuildHighlightQuad(car.GetTransform());
  SceneObject& soundObject = SceneObject::Create("_MoveSound", &car.GetTransform());
  AudioSource& moveSound = soundObject.AddComponent<AudioSource>();
  moveSound.clip = SoundBank::LaneChange();

  CarController& controller = car.AddComponent<CarController>();
  controller.objectSpawner = &spawner;
  controller.moveSound = &moveSound;
  controller.highlightQuad = &highlight;
  controller.effectsHolder = &effects;
  controller.arrowLeft = &BuildArrow(camera, "_ArrowLeft", -1.0f);
  controller.arrowRight = &BuildArrow(camera, "_ArrowRight", 1.0f);
  return controller;
}
