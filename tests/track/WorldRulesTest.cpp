// Track rules of the worlds, the camera option that depends on them, the surviving Global and
// the surviving world themes.

#include "content/WorldTheme.h"
#include "engine/core/SceneRegistry.h"
#include "support/RunFixture.h"
#include "track/WorldThemesManager.h"

namespace {

// One row of the accessor test: a world to select and the answers the static WorldSettings
// accessors must then give. A null preset marks the row without a world, where there is no
// settings object to compare.
struct RulesCase {
  const char* name;
  int worldId;  // -1: no world
  const WorldSettings* preset;
  int lanes;
  bool reversed, moving, onlyFree, changeEveryRow;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name instead of as raw bytes.
void PrintTo(const RulesCase& c, std::ostream* out) { *out << c.name; }

class WorldRulesTest : public RunTest, public ::testing::WithParamInterface<RulesCase> {};

TEST_P(WorldRulesTest, AccessorsFollowTheChosenWorld) {
  const RulesCase& c = GetParam();
  Global::world = c.worldId < 0 ? nullptr : &World::GetWorld(c.worldId);
  // With no world chosen Global::world is null, so the pointer check must be skipped; the
  // accessors below still have to answer, with 5 lanes and every rule off.
  if (c.preset) {
    EXPECT_EQ(Global::world->worldSettings, c.preset);
  }
  EXPECT_EQ(WorldSettings::GetLanes(), c.lanes);
  EXPECT_EQ(WorldSettings::ReversedDriving(), c.reversed);
  EXPECT_EQ(WorldSettings::MovingObstacles(), c.moving);
  EXPECT_EQ(WorldSettings::OnlyFreePathIndexHasNoObstacles(), c.onlyFree);
  EXPECT_EQ(WorldSettings::ChangePathIndexEveryWave(), c.changeEveryRow);
  // More than 10 lanes always has the camera follow the car; otherwise the stored option rules.
  for (const bool option : {false, true}) {
    Global::cameraFollowsCar = option;
    EXPECT_EQ(Global::CameraFollowsCar(true), option);
    // The argument true asks for the stored option alone, false for the effective setting. With
    // the option off, CrazyLanes (15 lanes) gives false above and true here, while Normal (5
    // lanes) gives false both times.
    EXPECT_EQ(Global::CameraFollowsCar(false), option || c.lanes > 10);
  }
}

// The lambda turns each row's name into the test name suffix, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Worlds, WorldRulesTest,
    ::testing::Values(RulesCase{"NoWorld", -1, nullptr, 5, false, false, false, false},
                      RulesCase{"Normal", NORMAL_WORLD, &WorldSettings::NORMAL, 5, false, false, false, false},
                      RulesCase{"Reversed", 3, &WorldSettings::REVERSED, 5, true, false, false, false},
                      RulesCase{"ThreeLanes", THREE_LANES_WORLD, &WorldSettings::THREE_LANES, 3, false, false, false, false},
                      RulesCase{"CrazyLanes", CRAZY_LANES_WORLD, &WorldSettings::CRAZY_LANES, 15, false, false, false, false},
                      RulesCase{"MovingObstacles", MOVING_OBSTACLES_WORLD, &WorldSettings::MOVING_OBSTACLES, 5, false, true, false, false},
                      RulesCase{"KeepMoving", KEEP_MOVING_WORLD, &WorldSettings::KEEP_MOVING, 4, false, false, true, true}),
    [](const ::testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

TEST(WorldSettingsBuilders, ChainOnANewRecordFromTheDefaults) {
  WorldSettings settings;
  EXPECT_EQ(settings.lanes, WorldSettings::ROAD_DEFAULT_LANES);
  WorldSettings& chained = settings.SetLanes(7).SetReversedDriving(true).SetMovingObstacles(true);
  // Equal addresses show that the setters hand back the record itself, so the chain changed
  // settings and not a copy.
  EXPECT_EQ(&chained, &settings);
  EXPECT_EQ(settings.lanes, 7);
  EXPECT_TRUE(settings.reversedDriving);
  EXPECT_TRUE(settings.movingObstacles);
  EXPECT_FALSE(settings.onlyFreePathIndexHasNoObstacles);
  EXPECT_FALSE(settings.changePathIndexEveryWave);
}

// Looks at scene roots only; a component on a child object is not counted.
int CountOnRoots(auto isIt) {
  int count = 0;
  for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) count += isIt(*root) ? 1 : 0;
  return count;
}

// Without the run's fixture, which brings a Global of its own: the first is the menu scene's.
using SurvivorTest = GameTest;

TEST_F(SurvivorTest, ReloadingTheMenuSceneKeepsTheFirstGlobalAndItsMode) {
  // The builder creates a fresh Global each time scene 0 is loaded, so the second load brings a
  // rival to the first.
  SceneManager::RegisterScene(0, [] { SceneObject::Create("_Global").AddComponent<Global>(); });
  SceneManager::LoadScene(0);
  RunFrames(1);
  Global* first = Global::INSTANCE;
  // Without this stop, two null pointers would pass the comparison after the reload.
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Global::endlessGame);
  // False differs from the starting value checked above, so a reload that reset the mode would
  // show.
  Global::endlessGame = false;  // a track run was chosen
  SceneManager::LoadScene(0);
  RunFrames(2);
  EXPECT_EQ(Global::INSTANCE, first);
  EXPECT_FALSE(Global::endlessGame);
  EXPECT_EQ(CountOnRoots([](SceneObject& o) { return o.GetComponent<Global>() != nullptr; }), 1);
}

TEST_F(RunTest, ASecondThemesManagerRemovesItselfAndTheFirstTablesStay) {
  LoadHeldRun(-1, true);
  WorldThemesManager* first = WorldThemesManager::INSTANCE;
  ASSERT_NE(first, nullptr);
  // Holding the shared pointer keeps this material alive across the second load, so the later
  // comparison cannot match a new material at a reused address.
  const std::shared_ptr<Material> road = WorldThemesManager::GetRoadMaterial(WorldThemesManager::TEST);
  EXPECT_EQ(road->GetName(), "METAL_04");
  EXPECT_EQ(WorldThemesManager::GetBackgroundMaterial(WorldThemesManager::TEST)->GetName(), "SUNNY");
  EXPECT_EQ(WorldThemesManager::GetObstacleMaterial(WorldThemesManager::TEST)->GetShader(), ShaderKind::GLOW);
  EXPECT_NE(WorldThemesManager::GetRoadSprite(WorldThemesManager::TEST), nullptr);
  ASSERT_EQ(first->backgroundMaterials.size(), 5u);
  // A fatal check, because the next line indexes the table and a shorter one would be read out of
  // bounds.
  ASSERT_EQ(first->roadMaterials.size(), 11u);
  EXPECT_EQ(first->roadMaterials[WorldThemesManager::WOOD].material->GetName(), "WOOD");

  LoadHeldRun(-1, true);
  EXPECT_EQ(WorldThemesManager::INSTANCE, first);
  EXPECT_EQ(WorldThemesManager::GetRoadMaterial(WorldThemesManager::TEST), road);
  // INSTANCE alone would not reveal a leftover duplicate; the count shows that the second
  // manager's root is gone.
  EXPECT_EQ(CountOnRoots([](SceneObject& o) { return o.GetComponent<WorldThemesManager>() != nullptr; }), 1);
}

}  // namespace
