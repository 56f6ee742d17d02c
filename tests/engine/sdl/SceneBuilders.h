/*
 * Pieces of a scene that a caller puts together by hand: the builders create named objects, place
 * them, add their components and hand back a reference to the object or to its main component, so
 * that a test can adjust it further. Nothing is remembered between calls, so calling a builder
 * twice makes two objects. MakeRoad goes through MakeMesh, while MakeImage and MakeText go through
 * MakeElement, which needs a parent to exist first, such as the object from MakeCanvas. The sky is
 * the exception: it is set in the global RenderSettings and replaces the one set before.
 */
#pragma once
// Small fixture scenes for the front end's tests and benchmark: a camera, boxes, a road, a sky,
// canvases and interface elements.

#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/RenderSettings.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

namespace fixture {

// The middle of a parent, and the whole canvas at the 1280x720 reference, in canvas units.
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 FULL_SCREEN{1280.0f, 720.0f};

inline Camera& MakeCamera(Vec3 position, Vec3 euler, bool sky) {
  SceneObject& object = SceneObject::Create("Main Camera");
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalEulerAngles(euler);
  Camera& camera = object.AddComponent<Camera>();
  camera.isMain = true;
  camera.clearToSky = sky;
  // Set even when the sky is asked for, so that turning clearToSky off later gives a known black
  // background.
  camera.background = Color::Black();
  return camera;
}

inline void MakeSunAndSky(float stars = 0.0f) {
  SceneObject& sun = SceneObject::Create("Sun");
  sun.GetTransform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<Light>().intensity = 1.0f;
  auto sky = std::make_shared<Material>(ShaderKind::SKY, "Sky");
  sky->SetColor("_SkyColor", {0.1f, 0.3f, 0.8f, 1});
  sky->SetColor("_HorizonColor", {0.9f, 0.6f, 0.5f, 1});
  sky->SetColor("_GroundColor", {0.15f, 0.12f, 0.2f, 1});
  sky->SetColor("_SunColor", {1.0f, 0.9f, 0.7f, 1});
  sky->SetFloat("_Stars", stars);
  RenderSettings::SetSkybox(sky);
  // Comes last, once the sun exists and the sky has all its colours, so that the environment is
  // updated from the finished setup.
  RenderSettings::UpdateEnvironment();
}

inline std::shared_ptr<Material> SolidMaterial(ShaderKind kind, Color color) {
  auto material = std::make_shared<Material>(kind);
  material->SetColor("_Color", color);
  // A glow material gets the same colour in its two glow properties as well, so that one argument
  // sets all three.
  if (kind == ShaderKind::GLOW) {
    material->SetColor("_GlowColor", color);
    material->SetColor("_GlowTexColor", color);
  }
  return material;
}

inline SceneObject& MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position) {
  SceneObject& object = SceneObject::Create(name);
  object.GetTransform().SetLocalPosition(position);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterial(std::move(material));
  return object;
}

// Lanes are 2 units wide and the tiling counts stretches of 5 units: 3 lanes and a length of 100
// give a plane 6 wide, a tiling of 20 and a position at z = 45.
inline SceneObject& MakeRoad(int lanes, float length) {
  auto road = std::make_shared<Material>(ShaderKind::ROAD, "Road");
  road->SetColor("_Color", {0.12f, 0.12f, 0.16f, 1});
  road->SetColor("_LineColor", {0.9f, 0.9f, 0.9f, 1});
  road->SetColor("_EdgeColor", {1.0f, 0.8f, 0.1f, 1});
  road->SetFloat("_Lanes", static_cast<float>(lanes));
  road->SetFloat("_Tiling", length / 5.0f);
  return MakeMesh("Road", MeshBuilder::Plane(2.0f * lanes, length), road, {0.0f, 0.0f, length * 0.5f - 5.0f});
}

inline SceneObject& MakeCanvas(int sortingOrder = 0) {
  SceneObject& object = SceneObject::Create("Canvas");
  object.SetLayer(UI_LAYER);
  object.AddComponent<Canvas>().sortingOrder = sortingOrder;
  object.AddComponent<RectTransform>();
  return object;
}

// An element at an anchor of its parent, size and offset in canvas units (1280x720 reference).
inline SceneObject& MakeElement(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}) {
  SceneObject& object = SceneObject::Create(name, &parent.GetTransform());
  // The layer is set on each element itself, as MakeCanvas does for its own object, rather than
  // relying on the parent's.
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Place(anchor, size, offset);
  return object;
}

inline Image& MakeImage(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Color color) {
  Image& image = MakeElement(parent, name, anchor, size).AddComponent<Image>();
  image.SetColor(color);
  return image;
}

inline Text& MakeText(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size, const std::string& value, float fontSize) {
  Text& text = MakeElement(parent, name, anchor, size).AddComponent<Text>();
  text.SetText(value);
  text.fontSize = fontSize;
  return text;
}

}  // namespace fixture
