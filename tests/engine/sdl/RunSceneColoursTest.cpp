// The run scene of the fixture's fixed seed keeps its key colours where a player expects them: the road's
// surface in the lanes, its dashed lane lines and its edges, the obstacles in their glow colour,
// the car in its paint, and the interface's score, heart and pause button. The places come from
// the scene (the camera, the track's rows, the car, the interface's rectangles) and the expected
// colours from the materials the run picked, so that any renderer that draws the scene as a
// player sees it passes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>

#include "FrontEndFixture.h"
#include "engine/core/SceneRegistry.h"
#include "helpers/TransformWrapper.h"
#include "menus/MenuNavigator.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/SceneManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "scenes/GameScenes.h"
#include "track/ObjectSpawner.h"
#include "track/Wave.h"

namespace {

// One second of play: the rows have come near, none has reached the car.
constexpr int FRAMES = 60;
// The stretch of road in front of the car that the first rows have not reached yet.
constexpr float FREE_ROAD_NEAR_Z = 6.0f;
constexpr float FREE_ROAD_FAR_Z = 20.0f;
constexpr float SAMPLE_STEP_Z = 0.1f;
constexpr float NEAR_ROWS_Z = 45.0f;

struct Rgb {
  float r, g, b;
};

Rgb ToRgb(Picture::Pixel p) { return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f}; }

// The pixel is the colour c under some brightness k in [kMin, kMax] (light, shade, fog), within
// tolerance in each channel.
bool Shows(Picture::Pixel pixel, Color c, float kMin, float kMax, float tolerance = 0.1f) {
  const Rgb p = ToRgb(pixel);
  const float cc = c.r * c.r + c.g * c.g + c.b * c.b;
  if (cc <= 0.0f) return false;
  const float k = std::clamp((p.r * c.r + p.g * c.g + p.b * c.b) / cc, kMin, kMax);
  return std::abs(p.r - k * c.r) <= tolerance && std::abs(p.g - k * c.g) <= tolerance && std::abs(p.b - k * c.b) <= tolerance;
}

class RunSceneColoursTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    RegisterGameScenes();
    MenuNavigator::LoadEndlessGame(false);
    engine::SceneRegistry::Get().LoadPendingScene();
    FrameAndRender(FRAMES);
    Keep("run_scene_colours");
    picture = Capture();
    const SceneObject* cameraObject = SceneObject::Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    const Camera& camera = *cameraObject->GetComponent<Camera>();
    Mat4 placement = cameraObject->GetTransform().GetLocalToWorldMatrix();
    for (int axis = 0; axis < 3; ++axis) placement[axis] = glm::normalize(placement[axis]);
    viewProj = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), static_cast<float>(WIDTH) / HEIGHT, camera.nearClip,
                                     camera.farClip) *
               glm::inverse(placement);
  }

  // The pixel where a world point is seen.
  Picture::Pixel At(Vec3 world) const {
    const Vec4 clip = viewProj * Vec4(world, 1.0f);
    const int x = std::clamp(static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * WIDTH), 0, WIDTH - 1);
    const int y = std::clamp(static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * HEIGHT), 0, HEIGHT - 1);
    return picture.At(x, y);
  }

  // Share of the samples along the free stretch of road at x that show colour c.
  template <class Predicate>
  float ShareAlongRoad(float x, Predicate shows) const {
    int samples = 0, hits = 0;
    for (float z = FREE_ROAD_NEAR_Z; z <= FREE_ROAD_FAR_Z; z += SAMPLE_STEP_Z, ++samples) {
      if (shows(At({x, 0.0f, z}))) ++hits;
    }
    return static_cast<float>(hits) / static_cast<float>(samples);
  }

  static const Material& RoadMaterial() { return *ObjectSpawner::Get()->GetRoads().back()->GetComponent<MeshRenderer>()->GetSharedMaterial(); }

  Rect ScreenRect(const char* name) const {
    const SceneObject* object = SceneObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<RectTransform>()->GetScreenRect() : Rect{};
  }

  Picture picture;
  Mat4 viewProj{1.0f};
};

TEST_F(RunSceneColoursTest, RoadShowsItsSurfaceLaneLinesAndEdges) {
  ASSERT_FALSE(CheckpointHandler::Get()->PauseScreenIsVisible());
  const Material& road = RoadMaterial();
  const Color base = road.GetColor("_Color"), line = road.GetColor("_LineColor"), edge = road.GetColor("_EdgeColor");
  const float left = ObjectSpawner::Get()->roadXOffset;
  const int lanes = static_cast<int>(std::lround(-left)) / 2;
  const auto isLine = [line](Picture::Pixel p) { return Shows(p, line, 0.75f, 1.1f); };
  const auto isSurface = [base](Picture::Pixel p) { return Shows(p, base, 0.2f, 2.0f, 0.08f); };
  for (int lane = 0; lane < lanes; ++lane) {
    const float centre = left + 2.0f * lane + 1.0f;
    if (lane == CarController::INSTANCE->GetCurrentCarOffset()) continue;  // the car stands there
    EXPECT_GT(ShareAlongRoad(centre, isSurface), 0.9f) << "surface of lane " << lane;
    EXPECT_EQ(ShareAlongRoad(centre, isLine), 0.0f) << "no line in the middle of lane " << lane;
  }
  // Between the lanes the line is dashed: its colour on part of the stretch, the surface between.
  for (int boundary = 1; boundary < lanes; ++boundary) {
    const float x = left + 2.0f * boundary;
    EXPECT_GT(ShareAlongRoad(x, isLine), 0.25f) << "dashes between lanes " << boundary - 1 << " and " << boundary;
    EXPECT_GT(ShareAlongRoad(x, isSurface), 0.2f) << "gaps between lanes " << boundary - 1 << " and " << boundary;
  }
  for (float x : {left + 0.03f, -left - 0.03f}) {
    EXPECT_GT(ShareAlongRoad(x, [edge](Picture::Pixel p) { return Shows(p, edge, 0.75f, 1.1f); }), 0.9f) << "edge at x = " << x;
  }
}

TEST_F(RunSceneColoursTest, ObstaclesGlowAndTheCarShowsItsPaint) {
  const ObjectSpawner& spawner = *ObjectSpawner::Get();
  const Material& glow = *spawner.obstacleTemplate.Get()->GetComponentInChildren<MeshRenderer>(true)->GetSharedMaterial();
  const Color glowColor = glow.GetColor("_GlowColor");
  int obstacles = 0, glowing = 0;
  for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
    const Wave& row = spawner.GetWave(slot);
    // Farther rows pass behind the score.
    if (row.IsMarkedAsDestroyed() || row.GetWaveZPosition() > NEAR_ROWS_Z) continue;
    for (const RoadObject& object : row.GetWaveObjects()) {
      if (!object.IsObstacle()) continue;
      ++obstacles;
      // The middle of the face towards the car.
      const Vec3 centre = object.GetTransformWrapper()->GetTransform().GetPosition();
      if (Shows(At(centre + Vec3(0.0f, 0.0f, -0.6f)), glowColor, 0.3f, 1.2f, 0.15f)) ++glowing;
    }
  }
  ASSERT_GT(obstacles, 3);
  EXPECT_EQ(glowing, obstacles);

  std::vector<MeshRenderer*> parts;
  CarController::INSTANCE->GetSceneObject().GetComponentsInChildren<MeshRenderer>(parts);
  const auto paint = std::find_if(parts.begin(), parts.end(), [](const MeshRenderer* part) {
    return part->GetSharedMaterial()->GetName().rfind("CarPaint", 0) == 0;
  });
  ASSERT_NE(paint, parts.end());
  const Color paintColor = (*paint)->GetSharedMaterial()->GetColor("_Color");
  const Vec3 car = CarController::INSTANCE->GetSceneObject().GetTransform().GetPosition();
  int painted = 0, samples = 0;
  for (float dx = -0.3f; dx <= 0.31f; dx += 0.1f, ++samples) {
    if (Shows(At(car + Vec3(dx, 0.9f, 0.0f)), paintColor, 0.3f, 1.6f, 0.12f)) ++painted;
  }
  EXPECT_GE(painted, samples / 2) << "the car's roof in its paint";
}

TEST_F(RunSceneColoursTest, InterfaceShowsScoreHeartAndPauseButton) {
  const auto white = [](Picture::Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; };
  EXPECT_GT(picture.CountIn(ScreenRect("_ScoreText"), white), 200) << "the score's glyphs";
  EXPECT_GT(picture.CountIn(ScreenRect("_HeartIcon"), [](Picture::Pixel p) { return p.r > 150 && p.g < 90 && p.b < 110; }), 150)
      << "the red heart";
  EXPECT_GT(picture.CountIn(ScreenRect("_PauseIcon"), white), 50) << "the pause bars";
  // The panels are dark and see-through: darker than the glyphs, not black.
  const Rect panel = ScreenRect("_CoinsPanel");
  const Picture::Pixel corner = picture.At(static_cast<int>(panel.x + panel.width - 4), static_cast<int>(panel.y + panel.height / 2));
  EXPECT_LT(corner.r + corner.g + corner.b, 200);
}

}  // namespace
