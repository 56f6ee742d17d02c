// Frame time and draw calls of the real front end (SDL offscreen, Mesa's software GL) at
// 1280x720: the run scene of a 15-lane world, and a synthetic scene of the same size (15 lanes x
// 11 rows of glowing cubes, the road and a text overlay) that does not depend on the game.
// Run it also with LP_NUM_THREADS=2 to see a phone-like number of cores.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameState.h"
#include "content/Global.h"
#include "content/World.h"
#include "content/WorldSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/sdl/FrontEnd.h"
#include "frontend/SceneBuilders.h"
#include "menus/MenuNavigator.h"
#include "platform/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 60;
constexpr int LANES = 15;
constexpr int ROWS = 11;

// A fresh engine in a temporary data folder with the window open, for one benchmark.
class Session {
 public:
  Session() {
    char pattern[] = "/tmp/swerve-bench-XXXXXX";
    dataDir = mkdtemp(pattern);
    engine::EngineOptions options;
    options.dataDir = dataDir;
    options.assetDir = SWERVE_ASSET_DIR;
    options.seed = 7;
    options.seeded = true;
    options.echoLog = false;
    options.catchComponentErrors = true;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    engine::Engine::Start(options);
    ResetGameState();
    engine::sdl::WindowOptions window;
    window.width = 1280;
    window.height = 720;
    open = frontEnd.Open(window);
  }
  ~Session() {
    frontEnd.Close();
    engine::Engine::Shutdown();
    engine::World::Get().ClearRegistrations();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  void Frame() {
    frontEnd.PumpEvents();
    engine::Engine::Frame(STEP);
    frontEnd.Render();
    frontEnd.Finish();
  }
  void Measure(benchmark::State& state) {
    for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
    for (auto _ : state) Frame();
    state.counters["draw_calls"] = frontEnd.GetLastDrawCalls();
  }

  engine::sdl::FrontEnd frontEnd;
  bool open = false;

 private:
  std::string dataDir;
};

void BM_RunSceneFifteenLanes(benchmark::State& state) {
  Session session;
  if (!session.open) return state.SkipWithError("no window");
  RegisterGameScenes();
  if (!SceneManager::HasScene(RUN_SCENE_INDEX)) return state.SkipWithError("the game has no run scene yet");
  World* fifteen = nullptr;
  for (World* world : World::GetWorlds()) {
    if (world->worldSettings->lanes == LANES) fifteen = world;
  }
  if (!fifteen) return state.SkipWithError("no world has 15 lanes");
  Global::world = fifteen;
  MenuNavigator::LoadEndlessGame(true);
  engine::World::Get().LoadPendingScene();
  session.Measure(state);
}

void BM_SyntheticFifteenLanes(benchmark::State& state) {
  Session session;
  if (!session.open) return state.SkipWithError("no window");
  fixture::MakeSunAndSky();
  // Where the run scene's camera stands for 15 lanes in landscape.
  fixture::MakeCamera({0.0f, 12.0f, -21.0f}, {30.0f, 0.0f, 0.0f}, true);
  fixture::MakeRoad(LANES, 130.0f).GetTransform().SetLocalPosition({0.0f, 0.0f, 55.0f});
  auto cube = MeshBuilder::Box({1.6f, 1.6f, 1.6f});
  auto glow = fixture::SolidMaterial(ShaderKind::GLOW, {1.0f, 0.0f, 1.0f, 1.0f});
  for (int row = 0; row < ROWS; ++row) {
    for (int lane = 0; lane < LANES; ++lane) {
      fixture::MakeMesh("Obstacle", cube, glow, {-LANES + 2.0f * lane + 1.0f, 0.8f, 10.0f * row + 10.0f});
    }
  }
  SceneObject& canvas = fixture::MakeCanvas();
  fixture::MakeText(canvas, "Score", {0.5f, 0.0f}, {600, 100}, "Score 1,234", 56.0f).outline = Color::Black();
  fixture::MakeText(canvas, "Lives", {0.0f, 0.0f}, {300, 100}, "Lives 3", 40.0f);
  session.Measure(state);
}

BENCHMARK(BM_RunSceneFifteenLanes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SyntheticFifteenLanes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
