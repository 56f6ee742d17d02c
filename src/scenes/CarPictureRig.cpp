/*
 * Builds a small stage for one car model: a root at the given position, a turning turntable under
 * it that carries the holder and the optional discs, and a fixed camera beside the turntable that
 * renders a single layer into a texture. The caller makes that texture first with MakePicture,
 * hands it over in the options and puts a model under the returned holder. Rigs share the stand's
 * two materials, made at first use and kept for the process, and one light per scene, which is
 * looked up by name.
 */
#include "scenes/CarPictureRig.h"

#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "scenes/Skies.h"
#include "track/RotatingObject.h"

namespace {

// The showroom's sun: from the front left above, as in the car pictures.
const Vec3 SHOWROOM_SUN_ANGLES{50.0f, -30.0f, 0.0f};
// The day sky whose colours light the showroom.
constexpr std::size_t SHOWROOM_SKY = 0;

// The turntable: a dark steel disc wider than the longest car, with a glowing rim.
constexpr float STAND_RADIUS = 2.4f;
constexpr float STAND_THICKNESS = 0.16f;
// The rim is 0.07 wider than the stand but thinner, so it shows only as a narrow ring round the
// disc's side.
constexpr float RIM_RADIUS = 2.47f;
constexpr float RIM_THICKNESS = 0.06f;
constexpr int STAND_SIDES = 64;
constexpr Color STAND_STEEL{0.17f, 0.18f, 0.24f, 1};
constexpr Color STAND_RIM{1.0f, 0.5f, 0.08f, 1};
// Only the rig's own camera looks this far.
constexpr float RIG_CAMERA_FAR_CLIP = 50.0f;

std::shared_ptr<Material> StandMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto made = std::make_shared<Material>(ShaderKind::LIT, "GarageStand");
    made->SetColor("_Color", STAND_STEEL);
    return made;
  }();
  return material;
}

std::shared_ptr<Material> RimMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto made = std::make_shared<Material>(ShaderKind::UNLIT, "GarageStandRim");
    made->SetColor("_Color", STAND_RIM);
    return made;
  }();
  return material;
}

// A flat disc with its top at y = 0 (the cylinder's axis turned upright).
void AddDisc(const std::string& name, Transform& parent, int layer, float radius, float thickness, float top,
             std::shared_ptr<Material> material) {
  SceneObject& disc = SceneObject::Create(name, &parent);
  disc.SetLayer(layer);
  // The centre lies half a thickness below the wanted top: the stand, with top 0 and thickness
  // 0.16, is centred at -0.08 and reaches down to -0.16.
  disc.GetTransform().SetLocalPosition({0.0f, top - thickness * 0.5f, 0.0f});
  disc.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  MeshRenderer& renderer = disc.AddComponent<MeshRenderer>();
  renderer.mesh = MeshBuilder::Cylinder(radius, thickness, STAND_SIDES);
  renderer.SetSharedMaterial(std::move(material));
}

}  // namespace

std::shared_ptr<Texture> CarPictureRigs::MakePicture(int width, int height, const std::string& name) {
  auto texture = std::make_shared<Texture>(width, height, name);
  texture->isRenderTarget = true;
  return texture;
}

void CarPictureRigs::LightLikeTheShowroom() {
  RenderSettings::SetSkybox(Skies::RunSkies()[SHOWROOM_SKY]);
  RenderSettings::UpdateEnvironment();
  // The sky is set on every call, but the sun is added only when the scene has none, so repeated
  // calls do not add up lights.
  if (SceneObject::Find(LIGHT_NAME)) return;
  SceneObject& light = SceneObject::Create(LIGHT_NAME);
  light.AddComponent<Light>();
  light.GetTransform().SetLocalEulerAngles(SHOWROOM_SUN_ANGLES);
}

CarPictureRig CarPictureRigs::Build(const CarPictureRigOptions& options) {
  if (!SceneObject::Find(LIGHT_NAME)) LightLikeTheShowroom();
  CarPictureRig rig;
  SceneObject& root = SceneObject::Create(options.name);
  root.GetTransform().SetLocalPosition(options.position);
  rig.root = &root;

  // The turntable carries the holder, so that the stand turns with the car.
  SceneObject& turntable = SceneObject::Create(options.name + " Turntable", &root.GetTransform());
  turntable.SetLayer(options.layer);
  turntable.GetTransform().SetLocalEulerAngles({0.0f, options.startHeading, 0.0f});
  RotatingObject& turn = turntable.AddComponent<RotatingObject>();
  turn.rotationSpeed = options.turnDegreesPerSecond;
  SceneObject& holder = SceneObject::Create(options.holderName, &turntable.GetTransform());
  holder.SetLayer(options.layer);
  rig.holder = &holder;
  if (options.withStand) {
    AddDisc("_Stand", turntable.GetTransform(), options.layer, STAND_RADIUS, STAND_THICKNESS, 0.0f, StandMaterial());
    // With its top at -0.08 and a thickness of 0.06, the rim spans -0.08 to -0.14, inside the
    // height of the stand's side.
    AddDisc("_Stand Rim", turntable.GetTransform(), options.layer, RIM_RADIUS, RIM_THICKNESS, -STAND_THICKNESS * 0.5f,
            RimMaterial());
  }

  // The camera hangs on the root, not on the turntable, or it would turn with the car and show the
  // same side all the time.
  SceneObject& viewer = SceneObject::Create(options.name + " Camera", &root.GetTransform());
  viewer.GetTransform().SetLocalPosition(options.cameraPosition);
  viewer.GetTransform().SetLocalEulerAngles(options.cameraAngles);
  Camera& camera = viewer.AddComponent<Camera>();
  camera.targetTexture = options.picture;
  // The mask has one bit per layer, so layer 5 gives 32; the layer must lie between 0 and 31 for
  // the shift to be valid.
  camera.layerMask = 1u << options.layer;
  camera.clearToSky = false;
  camera.background = options.background;
  camera.fieldOfView = options.fieldOfView;
  camera.farClip = RIG_CAMERA_FAR_CLIP;
  rig.camera = &camera;
  return rig;
}
