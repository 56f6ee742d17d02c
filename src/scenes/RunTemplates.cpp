#include "scenes/RunTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>
#include <string>

#include "platform/Animator.h"
#include "platform/Material.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/RigidBody.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "scenes/PlayerCarContent.h"
#include "track/ObjectCollisionHandler.h"
#include "track/RotatingObject.h"
#include "track/ObstacleMoveAnimation.h"
#include "track/ObjectSpawner.h"
#include "track/WorldThemesManager.h"

namespace {

// An obstacle block fills most of its lane and stands one unit high.
constexpr float OBSTACLE_WIDTH = 1.6f;
constexpr float OBSTACLE_HEIGHT = 1.0f;
constexpr float OBSTACLE_DEPTH = 1.2f;
// A thrown obstacle tumbles at this rate, degrees per second.
constexpr float OBSTACLE_TUMBLE = 240.0f;
constexpr float OBSTACLE_GRAVITY = -30.0f;
// A thrown obstacle that has fallen this far is out of sight under the road and the ground, and
// comes to rest there until its row is reused.
constexpr float OBSTACLE_REST_BELOW_Y = -30.0f;
constexpr float PICKUP_RADIUS = 0.45f;
constexpr float COIN_RADIUS = 0.5f;
constexpr float COIN_THICKNESS = 0.15f;
constexpr int ROUND_SIDES = 16;
// The end slope drops away from the near end of the road.
constexpr float END_SLOPE_LENGTH = 30.0f;
constexpr float END_SLOPE_DROP = 12.0f;
constexpr float END_SLOPE_Z = -15.0f;
// The road is drawn after the obstacles, pickups and cars on it (order 0) and before the city.
constexpr int ROAD_DRAW_ORDER = 1;

struct RoadLook {
  const char* name;
  Color base;
  Color line;
  Color edge;
  float tiling;
};

// One look per WorldThemesManager::Roads entry, in index order.
constexpr RoadLook ROAD_LOOKS[] = {
    {"METAL_01", {0.32f, 0.34f, 0.38f, 1}, {0.9f, 0.9f, 0.9f, 1}, {1.0f, 0.8f, 0.1f, 1}, 20},
    {"METAL_02", {0.24f, 0.26f, 0.30f, 1}, {0.7f, 0.9f, 1.0f, 1}, {0.2f, 0.6f, 1.0f, 1}, 24},
    {"METAL_04", {0.40f, 0.38f, 0.35f, 1}, {1.0f, 1.0f, 1.0f, 1}, {0.9f, 0.3f, 0.1f, 1}, 16},
    {"METAL_05", {0.18f, 0.20f, 0.22f, 1}, {1.0f, 0.9f, 0.3f, 1}, {1.0f, 0.9f, 0.3f, 1}, 20},
    {"METAL_16", {0.30f, 0.30f, 0.33f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0.8f, 0.1f, 0.1f, 1}, 30},
    {"METAL_34", {0.36f, 0.32f, 0.28f, 1}, {0.95f, 0.85f, 0.6f, 1}, {0.4f, 0.25f, 0.1f, 1}, 18},
    {"METAL_40", {0.22f, 0.24f, 0.20f, 1}, {0.6f, 1.0f, 0.5f, 1}, {0.3f, 0.8f, 0.2f, 1}, 22},
    {"GLW_MAT_1_VIEW_2", {0.05f, 0.05f, 0.10f, 1}, {0.0f, 1.0f, 1.0f, 1}, {1.0f, 0.0f, 1.0f, 1}, 20},
    {"WOOD", {0.45f, 0.30f, 0.16f, 1}, {0.85f, 0.7f, 0.45f, 1}, {0.3f, 0.18f, 0.08f, 1}, 40},
    {"GLW_MAT_5_VIEW_4", {0.08f, 0.02f, 0.10f, 1}, {1.0f, 0.2f, 0.8f, 1}, {0.3f, 0.9f, 1.0f, 1}, 20},
    {"GLW_MAT_5_VIEW_5", {0.02f, 0.06f, 0.04f, 1}, {0.3f, 1.0f, 0.4f, 1}, {1.0f, 0.9f, 0.2f, 1}, 20},
};
static_assert(std::size(ROAD_LOOKS) == WorldThemesManager::GLW_MAT_5_VIEW_5 + 1, "one road look per Roads entry");

struct SkyLook {
  const char* name;
  Color sky;
  Color horizon;
  Color ground;
  Color sun;
  float stars;
};

// One sky per WorldThemesManager::Backgrounds entry: a sunny day, a night, and three dusks of
// blue, green and red.
constexpr SkyLook SKY_LOOKS[] = {
    {"SUNNY", {0.25f, 0.55f, 0.95f, 1}, {0.75f, 0.85f, 0.95f, 1}, {0.35f, 0.35f, 0.3f, 1}, {1, 0.95f, 0.8f, 1}, 0},
    {"NIGHT", {0.01f, 0.02f, 0.08f, 1}, {0.08f, 0.1f, 0.2f, 1}, {0.02f, 0.02f, 0.04f, 1}, {0.6f, 0.7f, 1, 1}, 1},
    {"DSBWP", {0.05f, 0.1f, 0.35f, 1}, {0.4f, 0.5f, 0.9f, 1}, {0.05f, 0.05f, 0.15f, 1}, {0.8f, 0.8f, 1, 1}, 0.4f},
    {"DSGWP", {0.03f, 0.2f, 0.12f, 1}, {0.5f, 0.85f, 0.5f, 1}, {0.05f, 0.12f, 0.06f, 1}, {0.9f, 1, 0.8f, 1}, 0.3f},
    {"DSRWP", {0.3f, 0.05f, 0.08f, 1}, {0.95f, 0.45f, 0.25f, 1}, {0.12f, 0.04f, 0.04f, 1}, {1, 0.7f, 0.4f, 1}, 0.2f},
};
static_assert(std::size(SKY_LOOKS) == WorldThemesManager::DSRWP + 1, "one sky per Backgrounds entry");

std::shared_ptr<Material> MakeRoadMaterial(const RoadLook& look) {
  auto material = std::make_shared<Material>(ShaderKind::ROAD, look.name);
  material->SetColor("_Color", look.base);
  material->SetColor("_LineColor", look.line);
  material->SetColor("_EdgeColor", look.edge);
  material->SetFloat("_Lanes", static_cast<float>(WorldSettings::ROAD_DEFAULT_LANES));
  material->SetFloat("_Tiling", look.tiling);
  material->drawOrder = ROAD_DRAW_ORDER;
  return material;
}

std::shared_ptr<Material> MakeGlowMaterial() {
  auto material = std::make_shared<Material>(ShaderKind::GLOW, "ObstacleGlow");
  material->SetColor("_Color", Color(0.08f, 0.08f, 0.1f, 1));
  material->SetColor("_GlowColor", ObjectSpawner::colors[0]);
  material->SetColor("_GlowTexColor", ObjectSpawner::colors[0]);
  material->cullBackFaces = true;  // obstacles are the builder's boxes
  return material;
}

// A small swatch of the road look for the interface.
std::shared_ptr<Sprite> MakeRoadSprite(const RoadLook& look) {
  constexpr int SIZE = 8;
  auto texture = std::make_shared<Texture>(SIZE, SIZE, std::string(look.name));
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      const bool edge = x == 0 || x == SIZE - 1;
      const bool line = x == SIZE / 2 && y % 4 < 2;
      texture->SetPixel(x, y, edge ? look.edge : line ? look.line : look.base);
    }
  }
  texture->filter = TextureFilter::NEAREST;
  texture->Apply();
  return std::make_shared<Sprite>(texture, look.name);
}

MeshRenderer& AddRenderer(SceneObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

void BuildRoadPiece(SceneObject& root) {
  // The first road look stands in until the track picks the run's look.
  AddRenderer(root, MeshBuilder::Plane(RunTemplates::ROAD_WIDTH, RunTemplates::ROAD_PIECE_LENGTH, 1, 10),
              RunTemplates::RoadMaterials()[0]);
  // Between two pieces a steel expansion joint: a light plate with a dark seam at each edge, so
  // that it reads as part of the road and not as a hole in it.
  SceneObject& joint = SceneObject::Create("Joint", &root.GetTransform());
  static const std::shared_ptr<Material> plate = [] {
    auto material = std::make_shared<Material>(ShaderKind::LIT, "RoadJoint");
    material->SetColor("_Color", Color(0.46f, 0.47f, 0.5f, 1));
    return material;
  }();
  static const std::shared_ptr<Material> seam = [] {
    auto material = std::make_shared<Material>(ShaderKind::LIT, "RoadJointSeam");
    material->SetColor("_Color", Color(0.1f, 0.1f, 0.12f, 1));
    return material;
  }();
  AddRenderer(joint, MeshBuilder::Plane(RunTemplates::ROAD_WIDTH, RunTemplates::ROAD_JOINT_LENGTH), plate);
  joint.GetTransform().SetLocalPosition(
      Vec3(0, 0, (RunTemplates::ROAD_PIECE_LENGTH + RunTemplates::ROAD_JOINT_LENGTH) * 0.5f));
  constexpr float SEAM_WIDTH = 0.35f;
  constexpr float SEAM_LIFT = 0.01f;  // above the plate, so the two never fight for a pixel
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& line = SceneObject::Create("Seam", &joint.GetTransform());
    AddRenderer(line, MeshBuilder::Plane(RunTemplates::ROAD_WIDTH, SEAM_WIDTH), seam);
    line.GetTransform().SetLocalPosition(Vec3(0, SEAM_LIFT, side * (RunTemplates::ROAD_JOINT_LENGTH - SEAM_WIDTH) * 0.5f));
  }
}

void BuildObstacle(SceneObject& root, ObjectCollisionHandler::Type type) {
  AddRenderer(root, MeshBuilder::Box(Vec3(OBSTACLE_WIDTH, OBSTACLE_HEIGHT, OBSTACLE_DEPTH)), MakeGlowMaterial());
  RigidBody& body = root.AddComponent<RigidBody>();
  body.gravity = OBSTACLE_GRAVITY;
  body.restBelowY = OBSTACLE_REST_BELOW_Y;
  body.angularVelocity = Vec3(OBSTACLE_TUMBLE, OBSTACLE_TUMBLE * 0.5f, 0);
  root.AddComponent<ObjectCollisionHandler>().type = type;
  root.AddComponent<ObstacleMoveAnimation>();
}

// Pickups turn on the spot so that they catch the eye among the obstacles; degrees per second.
constexpr float PICKUP_SPIN_SPEED = 150.0f;

void AddSpin(SceneObject& object) {
  RotatingObject& spin = object.AddComponent<RotatingObject>();
  spin.rotationSpeed = PICKUP_SPIN_SPEED;
  spin.direction = Vec3(0, 1, 0);
  spin.space = Space::SELF;
  spin.holdsWithTrack = true;
}

// A heart: two round lobes over a square turned on its corner.
std::shared_ptr<Mesh> HeartMesh() {
  auto heart = std::make_shared<Mesh>();
  const float lobe = PICKUP_RADIUS * 0.55f;
  const auto sphere = MeshBuilder::Sphere(lobe, ROUND_SIDES);
  heart->Append(*sphere, glm::translate(Mat4(1.0f), Vec3(-lobe * 0.75f, lobe * 0.45f, 0)));
  heart->Append(*sphere, glm::translate(Mat4(1.0f), Vec3(lobe * 0.75f, lobe * 0.45f, 0)));
  const auto point = MeshBuilder::Box(Vec3(lobe * 1.55f, lobe * 1.55f, lobe * 1.1f));
  heart->Append(*point, glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, -lobe * 0.35f, 0)), glm::radians(45.0f), Vec3(0, 0, 1)));
  heart->name = "Heart";
  return heart;
}

void BuildLifePickup(SceneObject& root, ObjectCollisionHandler::Type type) {
  root.AddComponent<ObjectCollisionHandler>().type = type;
  auto material = std::make_shared<Material>(ShaderKind::LIT, "LifePickup");
  material->SetColor("_Color", Color(0.95f, 0.15f, 0.25f, 1));
  material->SetColor("_EmissionColor", Color(0.5f, 0.05f, 0.1f, 1));
  SceneObject& shape = SceneObject::Create("Heart", &root.GetTransform());
  AddRenderer(shape, HeartMesh(), material);
  AddSpin(shape);
}

void BuildCoinPickup(SceneObject& root, ObjectCollisionHandler::Type type) {
  root.AddComponent<ObjectCollisionHandler>().type = type;
  auto material = std::make_shared<Material>(ShaderKind::LIT, "CoinPickup");
  material->SetColor("_Color", Color(1.0f, 0.8f, 0.15f, 1));
  material->SetColor("_EmissionColor", Color(0.45f, 0.3f, 0.0f, 1));
  // The coin stands on its edge, facing the car, and spins about the vertical.
  SceneObject& face = SceneObject::Create("Face", &root.GetTransform());
  AddRenderer(face, MeshBuilder::Cylinder(COIN_RADIUS, COIN_THICKNESS, ROUND_SIDES), material);
  face.GetTransform().SetLocalEulerAngles(Vec3(0, 90, 0));
  AddSpin(face);
}

void BuildOpponentCar(SceneObject& root) {
  root.AddComponent<Animator>().controller = PlayerCarContent::BuildPlayerCarController();
}

// The template of each kind of road object: its path and its builder, which gives the root the
// kind's collision handler.
struct RoadObjectBuilder {
  ObjectCollisionHandler::Type type;
  const char* path;
  void (*build)(SceneObject& root, ObjectCollisionHandler::Type type);
};

constexpr RoadObjectBuilder ROAD_OBJECT_BUILDERS[] = {
    {ObjectCollisionHandler::OBSTACLE, "Track/Obstacle", BuildObstacle},
    {ObjectCollisionHandler::POINT, "Track/LifePickup", BuildLifePickup},
    {ObjectCollisionHandler::COIN, "Track/CoinPickup", BuildCoinPickup},
};

const RoadObjectBuilder& RoadObjectBuilderOf(ObjectCollisionHandler::Type type) {
  for (const RoadObjectBuilder& entry : ROAD_OBJECT_BUILDERS) {
    if (entry.type == type) return entry;
  }
  throw std::logic_error("RunTemplates: the road object type " + std::to_string(static_cast<int>(type)) +
                         " has no template");
}

SceneObject& LoadRequired(const char* path) {
  RunTemplates::RegisterTemplates();
  SceneObject* loaded = Resources::Load(path);
  if (!loaded) throw std::logic_error(std::string("RunTemplates: no template under ") + path);
  return *loaded;
}

}  // namespace

void RunTemplates::RegisterTemplates() {
  if (!Resources::Has(ROAD_PIECE_PATH)) Resources::RegisterTemplate(ROAD_PIECE_PATH, BuildRoadPiece);
  for (const RoadObjectBuilder& entry : ROAD_OBJECT_BUILDERS) {
    if (Resources::Has(entry.path)) continue;
    Resources::RegisterTemplate(entry.path, [entry](SceneObject& root) { entry.build(root, entry.type); });
  }
  if (!Resources::Has(OPPONENT_CAR_PATH)) Resources::RegisterTemplate(OPPONENT_CAR_PATH, BuildOpponentCar);
}

SceneObject& RunTemplates::OpponentCar() { return LoadRequired(OPPONENT_CAR_PATH); }
SceneObject& RunTemplates::RoadPiece() { return LoadRequired(ROAD_PIECE_PATH); }
SceneObject& RunTemplates::RoadObjectTemplate(ObjectCollisionHandler::Type type) {
  return LoadRequired(RoadObjectBuilderOf(type).path);
}

SceneObject& RunTemplates::BuildEndSlope(Transform& roadParent) {
  SceneObject& slope = SceneObject::Create("RoadEndSlope", &roadParent);
  AddRenderer(slope, MeshBuilder::Slope(ROAD_WIDTH, END_SLOPE_LENGTH, END_SLOPE_DROP), RoadMaterials()[0]);
  // Turned to fall away towards the camera, behind the car.
  slope.GetTransform().SetLocalEulerAngles(Vec3(0, 180, 0));
  slope.GetTransform().SetLocalPosition(Vec3(0, 0, END_SLOPE_Z));
  return slope;
}

const std::vector<std::shared_ptr<Material>>& RunTemplates::RoadMaterials() {
  static const std::vector<std::shared_ptr<Material>> materials = [] {
    std::vector<std::shared_ptr<Material>> made;
    for (const RoadLook& look : ROAD_LOOKS) made.push_back(MakeRoadMaterial(look));
    return made;
  }();
  return materials;
}

void RunTemplates::FillThemeTables(WorldThemesManager& manager) {
  manager.backgroundMaterials.clear();
  for (const SkyLook& look : SKY_LOOKS) {
    auto sky = std::make_shared<Material>(ShaderKind::SKY, look.name);
    sky->SetColor("_SkyColor", look.sky);
    sky->SetColor("_HorizonColor", look.horizon);
    sky->SetColor("_GroundColor", look.ground);
    sky->SetColor("_SunColor", look.sun);
    sky->SetFloat("_Stars", look.stars);
    manager.backgroundMaterials.push_back(sky);
  }
  manager.roadMaterials.clear();
  const std::vector<std::shared_ptr<Material>>& roads = RoadMaterials();
  for (size_t i = 0; i < roads.size(); ++i) {
    manager.roadMaterials.push_back({MakeRoadSprite(ROAD_LOOKS[i]), roads[i]});
  }
  manager.obstacleMaterial = {MakeGlowMaterial()};
}
