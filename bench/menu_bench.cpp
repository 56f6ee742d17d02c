// Frame cost of the menu scene with the real front end (SDL, Mesa's software GL) at 1280x720: the
// main menu against the garage, whose car turns on its stand in a picture drawn by a camera of
// its own each frame.
//
// Each case opens a fresh window on the menu scene, shows its screen, warms up and times a fixed
// number of frames, each finished on the GPU. Reported: the median frame (wall) time, the process
// CPU time per frame and the draw calls per frame; the repetitions of the cases run interleaved,
// and a table with the garage's ratio to the main menu ends the output.
//
// Run it offscreen (the default) or under Xvfb (SDL_VIDEODRIVER=x11), and also with
// LP_NUM_THREADS=2 to see a phone's spare cores.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "WindowedSession.h"
#include "app/GameState.h"
#include "content/GarageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "engine/sdl/FrontEnd.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreenId.h"
#include "platform/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int WARM_UP_FRAMES = 30;
constexpr int TIMED_FRAMES = 120;
constexpr int REPETITIONS = 5;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

struct Measured {
  double frame = 0, cpu = 0, drawCalls = 0;
};

std::map<std::string, std::vector<Measured>>& Results() {
  static std::map<std::string, std::vector<Measured>> results;
  return results;
}

// The window open on the menu scene.
class Session : public WindowedSession {
 public:
  Session() : WindowedSession(WIDTH, HEIGHT) {}
  void Frame() { DrawFrame(STEP); }

  // The menu scene on screen menuId; an error message when it is not shown.
  std::string Show(int menuId) {
    RegisterGameScenes();
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    engine::SceneRegistry::Get().LoadPendingScene();
    for (int i = 0; i < 2; ++i) Frame();
    if (!MenuNavigator::INSTANCE) return "the menu scene did not start";
    MenuNavigator::INSTANCE->ShowMenu(menuId);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
    if (MenuNavigator::currentMenuId != menuId) return "the screen is not shown";
    if ((menuId == GARAGE_SCREEN) != (GarageManager::GetShown() != nullptr)) return "the garage is not as wanted";
    return {};
  }

};

void RunMenuCase(benchmark::State& state, const char* name, int menuId) {
  Session session;
  if (!session.open) return state.SkipWithError("no window");
  if (std::string error = session.Show(menuId); !error.empty()) return state.SkipWithError(error.c_str());
  session.drawCalls = 0;
  std::vector<double> wall, cpu;
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    session.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu.push_back((ProcessCpuSeconds() - cpu0) * 1e3);
    wall.push_back(seconds * 1e3);
    state.SetIterationTime(seconds);
  }
  Measured measured;
  measured.frame = Median(wall);
  measured.cpu = Median(cpu);
  measured.drawCalls = static_cast<double>(session.drawCalls) / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = measured.frame;
  state.counters["cpu_ms"] = measured.cpu;
  state.counters["draw_calls"] = measured.drawCalls;
  Results()[name].push_back(measured);
}

void BM_MainMenu(benchmark::State& state) { RunMenuCase(state, "MainMenu", MAIN_MENU_SCREEN); }
void BM_Garage(benchmark::State& state) { RunMenuCase(state, "Garage", GARAGE_SCREEN); }

#define SWERVE_MENU_CASE(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(TIMED_FRAMES)->Repetitions(REPETITIONS)->UseManualTime()->ReportAggregatesOnly(true)
SWERVE_MENU_CASE(BM_MainMenu);
SWERVE_MENU_CASE(BM_Garage);

Measured MedianOf(const std::vector<Measured>& runs) {
  std::vector<double> frame, cpu, draws;
  for (const Measured& r : runs) {
    frame.push_back(r.frame);
    cpu.push_back(r.cpu);
    draws.push_back(r.drawCalls);
  }
  return {Median(frame), Median(cpu), Median(draws)};
}

void PrintTable() {
  const auto& results = Results();
  const auto menu = results.find("MainMenu");
  if (menu == results.end() || menu->second.empty()) return;
  const Measured base = MedianOf(menu->second);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("\nMedians of %d repetitions of %d frames, %dx%d, LP_NUM_THREADS=%s\n\n", REPETITIONS, TIMED_FRAMES, WIDTH, HEIGHT,
              threads ? threads : "(default)");
  std::printf("| case | frame ms | x main menu | CPU ms | x main menu | draw calls |\n|---|---|---|---|---|---|\n");
  for (const char* name : {"MainMenu", "Garage"}) {
    const auto found = results.find(name);
    if (found == results.end() || found->second.empty()) continue;
    const Measured m = MedianOf(found->second);
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.1f |\n", name, m.frame, m.frame / base.frame, m.cpu, m.cpu / base.cpu,
                m.drawCalls);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!given) args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
