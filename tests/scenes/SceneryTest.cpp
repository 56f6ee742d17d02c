// The run scene's other decorations: spinning objects, the random sky, and where the built
// decorations stand.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/Canvas.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/RenderSettings.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "scenes/Decorations.h"
#include "scenes/Skies.h"
#include "support/EngineFixture.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"
#include "track/ObjectSpawner.h"
#include "track/RotatingObject.h"
#include "track/SkyboxManager.h"
#include "track/WorldBender.h"

namespace {

// Checks the spinning component, the sky chooser and the built decorations on a bare engine,
// without loading the run scene. Each test creates objects, sets their public fields, and steps
// frames by hand, since the components act only as frames run. Rotations are compared with ones
// worked out in plain quaternions, random picks are made repeatable by seeding the generator, and
// the built scenery is measured vertex by vertex in world space.
constexpr int FRAMES_PER_SECOND = 60;

void ExpectSameDirection(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// One row of the spin table. The direction need not have length one: its length multiplies the
// speed, so {0, 0, 2} at 30 degrees a second for half a second turns 30 degrees, not 15.
struct SpinCase {
  Space space;
  Vec3 direction;
  float speed;
  float seconds;
};

class RotatingObjectTest : public EngineTest, public ::testing::WithParamInterface<SpinCase> {};

// The object starts turned a quarter about the world's y axis, so its own axes and the world's
// differ; the expected placement is worked out with plain quaternions.
TEST_P(RotatingObjectTest, TurnsByDirectionTimesSpeedTimesFrameTime) {
  const SpinCase c = GetParam();
  SceneObject& object = SceneObject::Create("Spinner");
  const Quat start = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  object.GetTransform().SetLocalRotation(start);
  RotatingObject& spin = object.AddComponent<RotatingObject>();
  spin.rotationSpeed = c.speed;
  spin.direction = c.direction;
  spin.space = c.space;
  // One second is 60 frames and half a second is 30; a new row's seconds should come to whole
  // frames, since the cast drops the rest while the expected angle below uses the full time.
  RunFrames(static_cast<int>(c.seconds * FRAMES_PER_SECOND), 1.0f / FRAMES_PER_SECOND);

  // Every direction in the table is along one axis, so the turn is one angle about that axis.
  const float angle = glm::length(c.direction) * c.speed * c.seconds;
  const Quat turn = glm::angleAxis(glm::radians(angle), glm::normalize(c.direction));
  // The order of the product chooses the axes: turn on the right is about the object's own axes,
  // on the left about the world's. For a 90 degree turn about x, the object's forward (0, 0, 1)
  // ends at (0, -1, 0) in its own space, but at (1, 0, 0) in the world's, where it already lies
  // along the turning axis.
  const Quat expected = c.space == Space::SELF ? start * turn : turn * start;
  // Two axes at right angles settle the whole rotation. Comparing directions also avoids the sign
  // of a quaternion, as q and -q are the same rotation.
  for (const Vec3 axis : {Vec3(0, 0, 1), Vec3(0, 1, 0)}) {
    ExpectSameDirection(object.GetTransform().GetRotation() * axis, expected * axis, "turned axis");
  }
}

// The x and z rows come in both spaces, because the quarter turn at the start makes their results
// differ. The last row turns about negative y, so a positive speed takes 45 degrees off the
// starting 90.
INSTANTIATE_TEST_SUITE_P(Spaces, RotatingObjectTest,
                         ::testing::Values(SpinCase{Space::SELF, {1, 0, 0}, 90.0f, 1.0f},
                                           SpinCase{Space::WORLD, {1, 0, 0}, 90.0f, 1.0f},
                                           SpinCase{Space::SELF, {0, 0, 2}, 30.0f, 0.5f},
                                           SpinCase{Space::WORLD, {0, 0, 2}, 30.0f, 0.5f},
                                           SpinCase{Space::WORLD, {0, -1, 0}, 45.0f, 1.0f}));

TEST_F(EngineTest, RotatingObjectStandsStillWhileTheGameIsPaused) {
  SceneObject& object = SceneObject::Create("Spinner");
  RotatingObject& spin = object.AddComponent<RotatingObject>();
  spin.rotationSpeed = 90.0f;
  RunFrames(1);
  const Quat before = object.GetTransform().GetLocalRotation();
  Time::SetTimeScale(0.0f);
  RunFrames(30);
  const Quat after = object.GetTransform().GetLocalRotation();
  Time::SetTimeScale(1.0f);
  // The dot product of two unit quaternions is the cosine of half the angle between them, so an
  // absolute value of 1 means that nothing turned, whichever sign each has.
  EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-6f);
}

// Scenery and pickups that hold with the track stop with it (the countdown, the revive question),
// while time runs on for everything else.
TEST_F(EngineTest, RotatingObjectThatHoldsWithTheTrackStopsWhileTheRunHoldsIt) {
  // The run's spawner, asleep: only its hold matters here.
  SceneObject& spawnerObject = SceneObject::Create("Spawner");
  spawnerObject.SetActive(false);
  ObjectSpawner& spawner = spawnerObject.AddComponent<ObjectSpawner>();
  // Published by hand, as the spawner sits on an inactive object; the held spinner has to find the
  // hold that is set below.
  ObjectSpawner::INSTANCE = &spawner;
  SceneObject& held = SceneObject::Create("Held");
  RotatingObject& heldSpin = held.AddComponent<RotatingObject>();
  heldSpin.rotationSpeed = 90.0f;
  heldSpin.holdsWithTrack = true;
  SceneObject& free = SceneObject::Create("Free");
  free.AddComponent<RotatingObject>().rotationSpeed = 90.0f;
  RunFrames(1);
  const Quat heldBefore = held.GetTransform().GetLocalRotation(), freeBefore = free.GetTransform().GetLocalRotation();
  spawner.gamePaused = true;
  RunFrames(30);
  EXPECT_NEAR(std::abs(glm::dot(heldBefore, held.GetTransform().GetLocalRotation())), 1.0f, 1e-6f);
  // With a direction of length one, 30 frames at 90 degrees a second turn 45 degrees, and the
  // cosine of half of that is about 0.92, well under the limit.
  EXPECT_LT(std::abs(glm::dot(freeBefore, free.GetTransform().GetLocalRotation())), 0.99f);
  spawner.gamePaused = false;
  RunFrames(30);
  EXPECT_LT(std::abs(glm::dot(heldBefore, held.GetTransform().GetLocalRotation())), 0.99f) << "it turns again with the track";
}

class SkyboxManagerTest : public EngineTest {
 protected:
  // A sky of its own that none of the run's skies equals, so that a change of the environment shows.
  void SetUp() override {
    EngineTest::SetUp();
    auto plain = std::make_shared<Material>(ShaderKind::SKY, "Plain");
    plain->SetColor("_SkyColor", Color(0.5f, 0.5f, 0.5f, 1));
    plain->SetColor("_HorizonColor", Color(0.5f, 0.5f, 0.5f, 1));
    plain->SetColor("_GroundColor", Color(0.5f, 0.5f, 0.5f, 1));
    RenderSettings::SetSkybox(plain);
    RenderSettings::UpdateEnvironment();
  }

  // The list is filled in before any frame runs, because the manager chooses its sky in its first
  // frame and throws if the list is still empty then.
  static SkyboxManager& AddManager() {
    SkyboxManager& manager = SceneObject::Create("_Sky").AddComponent<SkyboxManager>();
    manager.skyboxes = Skies::RunSkies();
    return manager;
  }
};

TEST_F(SkyboxManagerTest, PicksTheSkyTheGeneratorNamesAndLightsTheSceneWithIt) {
  const std::vector<std::shared_ptr<Material>>& skies = Skies::RunSkies();
  ASSERT_GE(skies.size(), 5u);
  for (unsigned seed : {3u, 11u, 42u}) {
    Random::InitState(seed);
    // Draws what the manager is about to draw; seeding again below replays the same number. This
    // holds only while the manager's choice is the first draw after the seed and uses the same
    // range, whose upper end is left out.
    const int expected = Random::Range(0, static_cast<int>(skies.size()));
    Random::InitState(seed);
    SkyboxManager& manager = AddManager();
    const Color before = RenderSettings::GetAmbientSky();
    RunFrames(1);
    EXPECT_EQ(RenderSettings::GetSkybox(), skies[static_cast<size_t>(expected)]) << "seed " << seed;
    // From the second seed on, the light before is that of the sky picked last, so seeds next to
    // each other in the list must name skies with different ambient colours.
    EXPECT_NE(RenderSettings::GetAmbientSky(), before) << "the environment follows the new sky";
    SceneObject::Destroy(manager.GetSceneObject());
    RunFrames(1);
  }
}

TEST_F(SkyboxManagerTest, EverySkyCanComeUp) {
  const std::vector<std::shared_ptr<Material>>& skies = Skies::RunSkies();
  std::set<Material*> seen;
  // The seeds are fixed, so the result is the same on each run. With five skies, 200 even draws
  // would miss a given one with a chance of 0.8 to the power 200, which is next to nothing.
  for (unsigned seed = 1; seed <= 200; ++seed) {
    Random::InitState(seed);
    SkyboxManager& manager = AddManager();
    RunFrames(1);
    seen.insert(RenderSettings::GetSkybox().get());
    SceneObject::Destroy(manager.GetSceneObject());
  }
  EXPECT_EQ(seen.size(), skies.size());
}

TEST_F(SkyboxManagerTest, AnEmptyListIsAnAuthoringError) {
  SceneObject::Create("_Sky").AddComponent<SkyboxManager>();
  EXPECT_THROW(RunFrames(1), std::logic_error);
}

TEST(Skies, EachSkyHasItsOwnColoursAndEveryProperty) {
  const std::vector<std::shared_ptr<Material>>& skies = Skies::RunSkies();
  for (size_t i = 0; i < skies.size(); ++i) {
    EXPECT_EQ(skies[i]->GetShader(), ShaderKind::SKY);
    for (const char* property : {"_SkyColor", "_HorizonColor", "_GroundColor", "_SunColor"}) {
      EXPECT_TRUE(skies[i]->HasColor(property)) << skies[i]->GetName() << " " << property;
    }
    // Compares each pair once. Two skies may share a sky colour or a horizon colour, but not both.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(skies[i]->GetColor("_SkyColor") == skies[j]->GetColor("_SkyColor") &&
                   skies[i]->GetColor("_HorizonColor") == skies[j]->GetColor("_HorizonColor"))
          << skies[i]->GetName() << " looks like " << skies[j]->GetName();
    }
  }
  // At least one starry night.
  bool stars = false;
  for (const auto& sky : skies) stars = stars || sky->GetFloat("_Stars") >= 0.9f;
  EXPECT_TRUE(stars);
}

class DecorationsTest : public EngineTest {
 protected:
  // The frame after building lets the new components start: the tests below rely on the managers
  // being published and the sky being chosen by then.
  void SetUp() override {
    EngineTest::SetUp();
    parent = &SceneObject::Create("_Decorations");
    BuildRunDecorations(&parent->GetTransform());
    RunFrames(1);
  }
  SceneObject* parent = nullptr;
};

TEST_F(DecorationsTest, BuildsTheManagersTheSkyAndTheWorldBender) {
  ASSERT_NE(CoinAnimationManager::INSTANCE, nullptr);
  ASSERT_NE(HeartAnimationManager::INSTANCE, nullptr);
  // The animations are drawn on top-level canvases, the only ones the interface lays out.
  for (const Component* manager : {static_cast<const Component*>(CoinAnimationManager::INSTANCE),
                                   static_cast<const Component*>(HeartAnimationManager::INSTANCE)}) {
    // The canvases must be roots even though the builder was handed a parent, so they are reached
    // through the static instances and not through that parent.
    EXPECT_EQ(manager->GetTransform().GetParent(), nullptr);
    EXPECT_NE(manager->GetComponent<Canvas>(), nullptr);
  }
  CoinAnimationManager::INSTANCE->ShowCoinAnimation(3);
  HeartAnimationManager::INSTANCE->ShowHeartAnimation();
  RunFrames(1);

  const std::vector<std::shared_ptr<Material>>& skies = Skies::RunSkies();
  EXPECT_NE(std::find(skies.begin(), skies.end(), RenderSettings::GetSkybox()), skies.end());
  EXPECT_NE(parent->GetComponentInChildren<SkyboxManager>(), nullptr);
  const WorldBender* bender = parent->GetComponentInChildren<WorldBender>();
  ASSERT_NE(bender, nullptr);
  EXPECT_FLOAT_EQ(bender->attenuate, 1.0f);
  EXPECT_FLOAT_EQ(bender->horizonOffset, 0.0f);
  EXPECT_FLOAT_EQ(bender->spread, 1.0f);
}

// Every part of the scenery is a convex piece wholly on one side of the road, so checking each
// vertex checks the whole surface.
TEST_F(DecorationsTest, SceneryKeepsOffTheWidestRoadAndAwayFromTheCamera) {
  constexpr float WIDEST_ROAD_HALF_WIDTH = 15.0f;
  constexpr float CAMERA_FAR_CLIP = 400.0f;
  const SceneObject* scenery = SceneObject::Find("_Scenery");
  ASSERT_NE(scenery, nullptr);
  std::vector<MeshRenderer*> renderers;
  scenery->GetComponentsInChildren<MeshRenderer>(renderers);
  ASSERT_GE(renderers.size(), 3u);
  int vertices = 0;
  for (const MeshRenderer* renderer : renderers) {
    const Mat4 toWorld = renderer->GetTransform().GetLocalToWorldMatrix();
    for (const Vec3& local : renderer->mesh->positions) {
      // Mesh positions are local to their object; the fourth component of 1 makes the matrix apply
      // its translation as well as its turn and scale.
      const Vec3 world = Vec3(toWorld * Vec4(local, 1.0f));
      // The absolute value covers both sides of the road: with the margin, x = 17.5 and x = -17.5
      // pass while x = -16 fails. A failed assertion ends the test at once, so one misplaced piece
      // doesn't report thousands of vertices.
      ASSERT_GT(std::abs(world.x), WIDEST_ROAD_HALF_WIDTH + 2.0f) << renderer->GetSceneObject().GetName();
      ASSERT_LT(world.z, CAMERA_FAR_CLIP) << renderer->GetSceneObject().GetName();
      // Near the car nothing rises above the road, so the camera's view of the lanes stays clear.
      if (world.z < 30.0f) {
        ASSERT_LE(world.y, 0.0f) << renderer->GetSceneObject().GetName();
      }
      // Counted per renderer, so a mesh that several renderers share adds its vertices each time,
      // as it does when drawn.
      ++vertices;
    }
  }
  // A budget for phones: the whole skyline stays a small part of a frame's geometry.
  EXPECT_LT(vertices, 20000);
}

TEST_F(DecorationsTest, SkylineCrownsSpin) {
  std::vector<RotatingObject*> spinners;
  parent->GetComponentsInChildren<RotatingObject>(spinners);
  ASSERT_FALSE(spinners.empty());
  const Quat before = spinners.front()->GetTransform().GetLocalRotation();
  RunFrames(10);
  // A dot product of 0.9999 is a turn of about 1.6 degrees. Ten frames last a sixth of a second,
  // so the first crown found must spin at roughly 10 degrees a second or more.
  EXPECT_LT(std::abs(glm::dot(before, spinners.front()->GetTransform().GetLocalRotation())), 0.9999f);
}

}  // namespace
