#include "scenes/VideoReel.h"

#include <array>
#include <cmath>
#include <memory>

#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/RawImage.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "scenes/CarModels.h"
#include "scenes/RunTemplates.h"

namespace {

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 360;
// Far below every scene, so that no other camera ever sees the reel.
const Vec3 REEL_POSITION{0.0f, -3000.0f, 0.0f};
constexpr float ROAD_LENGTH = 600.0f;
constexpr float DRIVE_SPEED = 24.0f;  // road units a second
constexpr int OBSTACLE_ROWS = 40;
constexpr float ROW_SPACING = 14.0f;
// The cars of the reel and where each drives: its lane and how it weaves.
struct ReelCar {
  int carId;
  float lane;     // -2 .. 2
  float ahead;    // road units ahead of the camera's target
  float weave;    // lanes swung to each side
  float period;   // seconds of one swing
};
// They keep to the three middle lanes; the obstacles stand in the outer two.
constexpr std::array<ReelCar, 3> CARS{{{1, 0.0f, 10.0f, 0.9f, 2.6f}, {12, -0.8f, 18.0f, 0.2f, 3.4f}, {25, 0.8f, 4.0f, 0.2f, 2.2f}}};
constexpr Vec3 CAMERA_OFFSET{0.0f, 4.2f, -6.0f};
constexpr float CAMERA_PITCH = 16.0f;

std::shared_ptr<Texture> ReelPicture() {
  static const std::shared_ptr<Texture> picture = [] {
    auto texture = std::make_shared<Texture>(PICTURE_WIDTH, PICTURE_HEIGHT, "video reel");
    texture->isRenderTarget = true;
    return texture;
  }();
  return picture;
}

std::shared_ptr<Material> ObstacleMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto glow = std::make_shared<Material>(ShaderKind::GLOW, "ReelObstacle");
    glow->SetColor("_Color", Color(0.08f, 0.08f, 0.1f, 1));
    glow->SetColor("_GlowColor", Color(1.0f, 0.2f, 0.6f, 1));
    glow->SetColor("_GlowTexColor", Color(1.0f, 0.6f, 0.85f, 1));
    return glow;
  }();
  return material;
}

// Drives the reel in real time (the game may stand still under the video) and takes it away
// with the video.
class ReelDrive final : public ComponentOf<ReelDrive> {
 public:
  Ref<SceneObject> picture;
  Ref<Transform> camera;
  std::array<Ref<Transform>, CARS.size()> cars;

 protected:
  void Update() override {
    if (!picture.Get()) {
      SceneObject::Destroy(GetSceneObject());
      return;
    }
    seconds += Time::UnscaledDeltaTime();
    const float z = DRIVE_SPEED * seconds;
    if (Transform* view = camera.Get()) view->SetLocalPosition(CAMERA_OFFSET + Vec3(0, 0, z));
    for (std::size_t i = 0; i < CARS.size(); ++i) {
      Transform* car = cars[i].Get();
      if (!car) continue;
      const ReelCar& c = CARS[i];
      const float swing = std::sin(seconds * 6.2831853f / c.period);
      const float x = (c.lane + c.weave * swing) * ObjectSpawner::LANE_WIDTH;
      car->SetLocalPosition({x, 0.0f, z + c.ahead});
      // Turned a little into the direction it swings.
      car->SetLocalEulerAngles({0.0f, 8.0f * std::cos(seconds * 6.2831853f / c.period), 0.0f});
    }
  }

 private:
  float seconds = 0.0f;
};

void AddMesh(SceneObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterial(std::move(material));
}

}  // namespace

void VideoReel::Build(Transform& picture) {
  SceneObject& screen = SceneObject::Create("_VideoReelScreen", &picture);
  screen.SetLayer(UI_LAYER);
  screen.AddComponent<RectTransform>().Stretch();
  RawImage& image = screen.AddComponent<RawImage>();
  image.texture = ReelPicture();
  image.raycastTarget = false;

  RegisterCarModels();
  SceneObject& rig = SceneObject::Create("_VideoReel");
  SceneObject::DontDestroyOnLoad(rig);
  rig.GetTransform().SetLocalPosition(REEL_POSITION);
  SceneObject& road = SceneObject::Create("Road", &rig.GetTransform());
  AddMesh(road, MeshBuilder::Plane(RunTemplates::ROAD_WIDTH, ROAD_LENGTH, 1, ROAD_LENGTH / 20.0f), RunTemplates::RoadMaterials()[0]);
  road.GetTransform().SetLocalPosition({0, 0, ROAD_LENGTH * 0.5f - 20.0f});
  // Glowing obstacles along the outer lanes, now on one side, now on the other, now on both.
  const auto box = MeshBuilder::Box({1.6f, 1.2f, 1.2f});
  for (int row = 0; row < OBSTACLE_ROWS; ++row) {
    for (int lane : {0, WorldSettings::ROAD_DEFAULT_LANES - 1}) {
      if ((row + lane) % 3 == 0) continue;
      SceneObject& obstacle = SceneObject::Create("Obstacle", &rig.GetTransform());
      AddMesh(obstacle, box, ObstacleMaterial());
      obstacle.GetTransform().SetLocalPosition(
          {(static_cast<float>(lane) - 2.0f) * ObjectSpawner::LANE_WIDTH, 0.6f, 40.0f + static_cast<float>(row) * ROW_SPACING});
    }
  }
  ReelDrive& drive = rig.AddComponent<ReelDrive>();
  drive.picture = &picture.GetSceneObject();
  for (std::size_t i = 0; i < CARS.size(); ++i) {
    SceneObject& car = SceneObject::Instantiate(*Resources::Load(CarModels::PathOf(CARS[i].carId)));
    car.GetTransform().SetParent(&rig.GetTransform());
    drive.cars[i] = &car.GetTransform();
  }
  SceneObject& viewer = SceneObject::Create("_VideoReelCamera", &rig.GetTransform());
  viewer.GetTransform().SetLocalPosition(CAMERA_OFFSET);
  viewer.GetTransform().SetLocalEulerAngles({CAMERA_PITCH, 0, 0});
  Camera& camera = viewer.AddComponent<Camera>();
  camera.targetTexture = ReelPicture();
  camera.layerMask = 1u << REEL_LAYER;
  camera.clearToSky = false;
  camera.background = Color(0.16f, 0.1f, 0.28f, 1);
  camera.fieldOfView = 55;
  camera.farClip = 260;
  drive.camera = &viewer.GetTransform();
  rig.SetLayerRecursively(REEL_LAYER);
}
