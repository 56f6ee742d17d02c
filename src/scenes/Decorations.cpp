#include "scenes/Decorations.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "scenes/PickupAnimations.h"
#include "scenes/Skies.h"
#include "scenes/UiBuilder.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"
#include "track/RotatingObject.h"
#include "track/SkyboxManager.h"
#include "track/WorldBender.h"

namespace {

// The widest road (15 lanes of 2 units) ends at |x| = 15; nothing stands as close as 17.
constexpr float SCENERY_MIN_X = 17.5f;
// The city starts well ahead of the car, so that standing buildings do not give away that the
// car itself never moves, and ends inside the camera's far clip (400).
constexpr float CITY_NEAR_X = 24.0f;
constexpr float CITY_FAR_X = 90.0f;
constexpr float CITY_START_Z = 60.0f;
constexpr float CITY_END_Z = 380.0f;
constexpr float GROUND_WIDTH = 160.0f;
constexpr float GROUND_START_Z = -10.0f;
constexpr float GROUND_END_Z = 390.0f;
// The ground lies a little below the road, clear of depth fighting at the far end.
constexpr float GROUND_Y = -0.3f;
// Buildings reach below the ground, so that no bottom edge shows.
constexpr float BUILDING_FOOT = -1.0f;
constexpr float WINDOW_ROW_SPACING = 3.0f;
constexpr float WINDOW_HEIGHT = 0.9f;
constexpr float CROWN_SPIN = 45.0f;  // degrees per second
constexpr int CROWN_COUNT = 6;       // on the tallest towers
// Opaque draw orders: the road and what stands on it come first, then the windows (in front of
// the faces they light), the buildings, and last the ground they all stand on.
constexpr int WINDOWS_DRAW_ORDER = 2;
constexpr int BUILDINGS_DRAW_ORDER = 3;
constexpr int GROUND_DRAW_ORDER = 4;
// The pickup animations draw under the run screen's own interface and menus.
constexpr int ANIMATION_CANVAS_ORDER = -1;

constexpr Color GROUND_COLOR{0.2f, 0.21f, 0.24f, 1};
constexpr std::array<Color, 4> BUILDING_COLORS{{
    {0.16f, 0.18f, 0.24f, 1}, {0.22f, 0.22f, 0.26f, 1}, {0.12f, 0.14f, 0.2f, 1}, {0.26f, 0.24f, 0.3f, 1}}};
constexpr std::array<Color, 5> WINDOW_COLORS{{
    {1.0f, 0.85f, 0.5f, 1}, {0.4f, 0.9f, 1.0f, 1}, {1.0f, 0.35f, 0.8f, 1}, {0.95f, 0.95f, 0.85f, 1}, {0.5f, 1.0f, 0.6f, 1}}};
constexpr std::array<Color, 3> NEON_COLORS{{{1.0f, 0.2f, 0.7f, 1}, {0.2f, 0.9f, 1.0f, 1}, {1.0f, 0.75f, 0.2f, 1}}};

// The city is the same in every run: a small generator of its own, so that laying it out
// takes nothing from the game's random sequence.
class Layout {
 public:
  float Range(float min, float max) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const float unit = static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    return min + (max - min) * unit;
  }
  int Index(int count) { return static_cast<int>(Range(0.0f, static_cast<float>(count) - 0.001f)); }

 private:
  std::uint64_t state = 0x5eed5eedull;
};

struct Tower {
  Vec3 top;
  float size;
};

struct City {
  std::shared_ptr<Mesh> buildings = std::make_shared<Mesh>();
  std::shared_ptr<Mesh> windows = std::make_shared<Mesh>();
  std::shared_ptr<Mesh> neon = std::make_shared<Mesh>();
  std::vector<Tower> tallest;
};

void AddBox(Mesh& mesh, Vec3 centre, Vec3 size, Color color) {
  mesh.Append(*MeshBuilder::Box(size), glm::translate(Mat4(1.0f), centre), color);
}

// Rows of lit windows on the faces a player sees: the one towards the camera and the one
// towards the road. Each face gets one strip from the first row to the last, which the windows
// program lights in rows (its texture coordinates: the colour's index and the height).
void AddWindows(Mesh& windows, Vec3 centre, Vec3 size, float side, Color wall, int colorIndex) {
  const float top = centre.y + size.y * 0.5f;
  const float first = WINDOW_ROW_SPACING;
  float last = first;
  while (last + WINDOW_ROW_SPACING < top - 1.0f) last += WINDOW_ROW_SPACING;
  if (first >= top - 1.0f) return;
  const float bottom = first - WINDOW_HEIGHT * 0.5f, height = last - first + WINDOW_HEIGHT;
  const float middle = bottom + height * 0.5f;
  const auto strip = [&](float width, const Mat4& place) {
    const std::shared_ptr<Mesh> quad = MeshBuilder::Quad(width, height);
    // The quad's corners run bottom left, top left, top right, bottom right.
    const float index = static_cast<float>(colorIndex) + 0.5f;
    quad->uvs = {{index, bottom}, {index, bottom + height}, {index, bottom + height}, {index, bottom}};
    windows.Append(*quad, place, wall);
  };
  strip(size.x * 0.8f, glm::translate(Mat4(1.0f), Vec3(centre.x, middle, centre.z - size.z * 0.5f - 0.05f)));
  // The road side faces -side along x: a quad facing -z turned a quarter about y.
  strip(size.z * 0.8f, glm::translate(Mat4(1.0f), Vec3(centre.x - side * (size.x * 0.5f + 0.05f), middle, centre.z)) *
                           glm::rotate(Mat4(1.0f), glm::radians(side * 90.0f), Vec3(0, 1, 0)));
}

void AddBuilding(City& city, Layout& layout, float side, float x, float z) {
  const float width = layout.Range(6.0f, 12.0f);
  const float depth = layout.Range(6.0f, 12.0f);
  // Taller towards the far end and away from the road, so that the near blocks do not wall off
  // the view.
  const float far = (z - CITY_START_Z) / (CITY_END_Z - CITY_START_Z);
  const float height = layout.Range(5.0f, 14.0f) + far * layout.Range(0.0f, 30.0f);
  const Vec3 size{width, height - BUILDING_FOOT, depth};
  const Vec3 centre{side * (x + width * 0.5f), (height + BUILDING_FOOT) * 0.5f, z};
  const Color wall = BUILDING_COLORS[static_cast<size_t>(layout.Index(BUILDING_COLORS.size()))];
  AddBox(*city.buildings, centre, size, wall);
  AddWindows(*city.windows, centre, size, side, wall, layout.Index(WINDOW_COLORS.size()));
  // A neon band round the roof of every other building.
  if (layout.Range(0.0f, 1.0f) < 0.5f) {
    AddBox(*city.neon, {centre.x, height - 0.3f, centre.z}, {width + 0.2f, 0.25f, depth + 0.2f},
           NEON_COLORS[static_cast<size_t>(layout.Index(NEON_COLORS.size()))]);
  }
  city.tallest.push_back({{centre.x, height, centre.z}, std::min(width, depth)});
}

City BuildCity() {
  City city;
  Layout layout;
  for (float side : {-1.0f, 1.0f}) {
    for (float z = CITY_START_Z; z < CITY_END_Z; z += layout.Range(10.0f, 18.0f)) {
      float x = CITY_NEAR_X + layout.Range(0.0f, 6.0f);
      while (x < CITY_FAR_X) {
        AddBuilding(city, layout, side, x, z);
        x += layout.Range(16.0f, 30.0f);
      }
    }
  }
  std::sort(city.tallest.begin(), city.tallest.end(), [](const Tower& a, const Tower& b) { return a.top.y > b.top.y; });
  if (city.tallest.size() > CROWN_COUNT) city.tallest.resize(CROWN_COUNT);
  return city;
}

// The city is laid out once per process; every run scene shares its meshes.
const City& TheCity() {
  static const City city = BuildCity();
  return city;
}

std::shared_ptr<Material> LitMaterial(const char* name, int drawOrder) {
  auto material = std::make_shared<Material>(ShaderKind::LIT, name);
  material->SetColor("_Color", Color::White());
  material->drawOrder = drawOrder;
  return material;
}

std::shared_ptr<Material> WindowsMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto made = std::make_shared<Material>(ShaderKind::WINDOWS, "CityWindows");
    made->SetColor("_Color", Color::White());
    for (size_t i = 0; i < WINDOW_COLORS.size(); ++i) made->SetColor("_WindowColor" + std::to_string(i), WINDOW_COLORS[i]);
    made->SetFloat("_WindowSpacing", WINDOW_ROW_SPACING);
    made->SetFloat("_WindowHeight", WINDOW_HEIGHT);
    made->drawOrder = WINDOWS_DRAW_ORDER;
    return made;
  }();
  return material;
}

std::shared_ptr<Material> NeonMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto made = std::make_shared<Material>(ShaderKind::UNLIT, "CityNeon");
    made->SetColor("_Color", Color::White());
    made->cullBackFaces = true;  // roof bands and crown blades are boxes
    made->drawOrder = WINDOWS_DRAW_ORDER;
    return made;
  }();
  return material;
}

MeshRenderer& AddRenderer(SceneObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

// The city never moves: the car stands and the road comes at it.
void AddStandingRenderer(SceneObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  AddRenderer(object, std::move(mesh), std::move(material)).standsStill = true;
}

// Both sides of the road, from the widest road's edge outwards.
std::shared_ptr<Mesh> GroundMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    auto made = std::make_shared<Mesh>();
    const float length = GROUND_END_Z - GROUND_START_Z;
    const float z = (GROUND_START_Z + GROUND_END_Z) * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
      const Mat4 place = glm::translate(Mat4(1.0f), Vec3(side * (SCENERY_MIN_X + GROUND_WIDTH * 0.5f), GROUND_Y, z));
      made->Append(*MeshBuilder::Plane(GROUND_WIDTH, length), place, GROUND_COLOR);
    }
    made->name = "CityGround";
    return made;
  }();
  return mesh;
}

// A ring of neon blades that spins on top of a tower.
std::shared_ptr<Mesh> CrownMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    auto made = std::make_shared<Mesh>();
    constexpr int BLADES = 6;
    for (int i = 0; i < BLADES; ++i) {
      const float angle = 360.0f * static_cast<float>(i) / BLADES;
      const Mat4 place = glm::rotate(Mat4(1.0f), glm::radians(angle), Vec3(0, 1, 0)) *
                         glm::translate(Mat4(1.0f), Vec3(0, 0, 1.0f)) *
                         glm::rotate(Mat4(1.0f), glm::radians(20.0f), Vec3(0, 0, 1));
      made->Append(*MeshBuilder::Box(Vec3(0.2f, 1.6f, 0.5f)), place, NEON_COLORS[static_cast<size_t>(i) % NEON_COLORS.size()]);
    }
    made->name = "NeonCrown";
    return made;
  }();
  return mesh;
}

void BuildScenery(Transform* parent) {
  SceneObject& scenery = SceneObject::Create("_Scenery", parent);
  const City& city = TheCity();
  SceneObject& ground = SceneObject::Create("Ground", &scenery.GetTransform());
  AddStandingRenderer(ground, GroundMesh(), LitMaterial("CityGround", GROUND_DRAW_ORDER));
  SceneObject& buildings = SceneObject::Create("Buildings", &scenery.GetTransform());
  std::shared_ptr<Material> walls = LitMaterial("CityBuildings", BUILDINGS_DRAW_ORDER);
  walls->cullBackFaces = true;  // boxes
  AddStandingRenderer(buildings, city.buildings, walls);
  SceneObject& windows = SceneObject::Create("Windows", &scenery.GetTransform());
  AddStandingRenderer(windows, city.windows, WindowsMaterial());
  SceneObject& neon = SceneObject::Create("Neon", &scenery.GetTransform());
  AddStandingRenderer(neon, city.neon, NeonMaterial());
  for (size_t i = 0; i < city.tallest.size(); ++i) {
    const Tower& tower = city.tallest[i];
    SceneObject& crown = SceneObject::Create("Crown_" + std::to_string(i), &scenery.GetTransform());
    AddRenderer(crown, CrownMesh(), NeonMaterial());
    crown.GetTransform().SetLocalPosition(tower.top + Vec3(0, 1.2f, 0));
    const float scale = tower.size * 0.35f;
    crown.GetTransform().SetLocalScale(Vec3(scale));
    RotatingObject& spin = crown.AddComponent<RotatingObject>();
    spin.rotationSpeed = CROWN_SPIN * (i % 2 == 0 ? 1.0f : -1.0f);
    spin.direction = Vec3(0, 1, 0);
    spin.space = Space::WORLD;
    spin.holdsWithTrack = true;
  }
}

void BuildPickupAnimations() {
  PickupAnimations::RegisterTemplates();
  SceneObject& coins = ui::CreateCanvas("_CoinAnimations", ANIMATION_CANVAS_ORDER);
  coins.AddComponent<CoinAnimationManager>().coinAnimationTemplate = &PickupAnimations::CoinAnimation();
  SceneObject& hearts = ui::CreateCanvas("_HeartAnimations", ANIMATION_CANVAS_ORDER);
  hearts.AddComponent<HeartAnimationManager>().heartAnimationTemplate = &PickupAnimations::HeartAnimation();
}

}  // namespace

void BuildRunDecorations(Transform* parent) {
  BuildPickupAnimations();
  SceneObject& sky = SceneObject::Create("_Sky", parent);
  sky.AddComponent<SkyboxManager>().skyboxes = Skies::RunSkies();
  SceneObject::Create("_WorldBender", parent).AddComponent<WorldBender>();
  BuildScenery(parent);
}
