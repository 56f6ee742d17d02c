// Frame cost of the real front end (SDL, Mesa's software GL) at 1280x720 on the screens a player
// spends time on, measured against a bare GL program (BareScene.h) in the same run.
//
// Each case opens a fresh window and a 15-lane endless run, drives it into one fixed state and
// then times a fixed number of frames, each finished on the GPU:
//   Play      the car steered along the free path, lives enough never to end (as track_bench)
//   Countdown the "3, 2, 1" after the pause screen closes, over the held track
//   Pause     the pause screen over the held track
//   Revive    the revive question after the last life is lost
//   PlayHalf  Play with the render scale at one half (off by default in the game)
// Reported per case: the median frame (wall) time, the process CPU time per frame (all of the
// rasterizer's threads) and that of the game's main thread alone (the rasterizer's vertex work
// and binning, the game, the copy to the window: what more threads cannot share), draw calls
// averaged over the timed frames, the share of frames that showed the kept picture of a still
// 3D view ("view held"), of those shown whole from the kept frame of a still screen ("frame
// kept") and of those whose view started from the kept picture of the scenery that stands still
// ("scenery kept"), and the time of each pass (taken in extra frames that finish every pass
// before the next). The repetitions of all cases
// run interleaved, so that a busy machine slows all of them alike, and a table with each case's
// ratio to the bare scene ends the output.
//
// Run it under Xvfb (SDL_VIDEODRIVER=x11) or offscreen (the default), and also with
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

#include "BareScene.h"
#include "WindowedSession.h"
#include "app/GameState.h"
#include "content/Global.h"
#include "content/World.h"
#include "content/WorldSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "engine/sdl/FrontEnd.h"
#include "engine/sdl/PassTimer.h"
#include "menus/MenuNavigator.h"
#include "platform/SceneManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "scenes/GameScenes.h"
#include "track/ObjectSpawner.h"
#include "track/Wave.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int LANES = 15;
// Steered play before any state, so that every program is compiled and the road is full.
constexpr int LEAD_IN_FRAMES = 120;
constexpr int WARM_UP_FRAMES = 30;
// 2 seconds at 60 frames a second; warm-up, timed and pass frames fit in the 3.6 s countdown.
constexpr int TIMED_FRAMES = 120;
constexpr int PASS_FRAMES = 20;
constexpr int REPETITIONS = 5;
// Frames the car may need to reach an obstacle when the revive screen is wanted.
constexpr int MAX_FRAMES_TO_CRASH = 600;
constexpr int ENDLESS_LIVES = 1 << 30;

enum class Screen { PLAY, COUNTDOWN, PAUSE, REVIVE };

double Seconds(timespec t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9; }

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return Seconds(t);
}

// CPU time of the calling (the game's main) thread only.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return Seconds(t);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

// What one repetition of a case measured, in milliseconds.
struct Measured {
  double frame = 0, cpu = 0, mainCpu = 0, drawCalls = 0;
  double held = 0;  // share of the timed frames that showed the kept picture of a still view
  double kept = 0;  // share of the timed frames shown whole from the kept frame of a still screen
  double scenery = 0;  // share of the timed frames whose view started from the kept still scenery
  std::map<std::string, double> passes;     // per frame, by pass
  std::map<std::string, double> materials;  // per frame, by "pass:material"
};

// Every repetition of every case, for the table at the end.
std::map<std::string, std::vector<Measured>>& Results() {
  static std::map<std::string, std::vector<Measured>> results;
  return results;
}

// Times frames of whatever draws them: wall and process CPU time of each.
template <class FrameFn>
void TimeFrames(benchmark::State& state, FrameFn frame, Measured& out) {
  std::vector<double> wall, cpu, mainCpu;
  wall.reserve(TIMED_FRAMES);
  cpu.reserve(TIMED_FRAMES);
  mainCpu.reserve(TIMED_FRAMES);
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu.push_back((ProcessCpuSeconds() - cpu0) * 1e3);
    mainCpu.push_back((ThreadCpuSeconds() - main0) * 1e3);
    wall.push_back(seconds * 1e3);
    state.SetIterationTime(seconds);
  }
  out.frame = Median(wall);
  out.cpu = Median(cpu);
  out.mainCpu = Median(mainCpu);
  state.counters["frame_ms"] = out.frame;
  state.counters["cpu_ms"] = out.cpu;
  state.counters["main_cpu_ms"] = out.mainCpu;
}

void Record(benchmark::State& state, const char* name, const Measured& measured) {
  state.counters["draw_calls"] = measured.drawCalls;
  state.counters["held"] = measured.held;
  state.counters["kept"] = measured.kept;
  state.counters["scenery"] = measured.scenery;
  for (const auto& [pass, ms] : measured.passes) state.counters[pass + "_ms"] = ms;
  Results()[name].push_back(measured);
}

// The window open at the benchmark's size, the 3D view drawn at renderScale of its pixels.
class Session : public WindowedSession {
 public:
  explicit Session(float renderScale = 1.0f) : WindowedSession(WIDTH, HEIGHT, renderScale) {}
  void Frame() {
    if (steer) SteerOrCrash();
    DrawFrame(STEP);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Starts the 15-lane endless run; an error message when the game cannot.
  std::string StartRun() {
    RegisterGameScenes();
    if (!SceneManager::HasScene(RUN_SCENE_INDEX)) return "the game has no run scene";
    World* fifteen = nullptr;
    for (World* world : World::GetWorlds()) {
      if (world->worldSettings->lanes == LANES) fifteen = world;
    }
    if (!fifteen) return "no world has 15 lanes";
    Global::world = fifteen;
    MenuNavigator::LoadEndlessGame(true);
    engine::SceneRegistry::Get().LoadPendingScene();
    Frames(2);
    CheckpointHandler* rules = CheckpointHandler::Get();
    if (!rules || !CarController::INSTANCE || !ObjectSpawner::Get()) return "the run scene did not start";
    rules->SetLives(ENDLESS_LIVES);
    steer = true;
    Frames(LEAD_IN_FRAMES);
    if (rules->PauseScreenIsVisible() || rules->ReviveScreenIsVisible()) return "play was interrupted during the lead-in";
    return {};
  }

  // Drives the run into the screen; an error message when it does not get there.
  std::string Enter(Screen screen) {
    CheckpointHandler& rules = *CheckpointHandler::Get();
    switch (screen) {
      case Screen::PLAY:
        break;
      case Screen::COUNTDOWN:
        steer = false;
        rules.CheckForcePauseScreen();
        Frame();
        rules.CheckRemovePauseScreen();
        break;
      case Screen::PAUSE:
        steer = false;
        rules.CheckForcePauseScreen();
        break;
      case Screen::REVIVE:
        rules.SetLives(1);
        crash = true;
        for (int i = 0; i < MAX_FRAMES_TO_CRASH && !rules.ReviveScreenIsVisible(); ++i) Frame();
        steer = false;
        if (!rules.ReviveScreenIsVisible()) return "the car found no obstacle to lose its last life on";
        break;
    }
    Frames(WARM_UP_FRAMES);
    const bool shown[] = {!rules.PauseScreenIsVisible() && !rules.ReviveScreenIsVisible() && !ObjectSpawner::Get()->gamePaused,
                          ObjectSpawner::Get()->gamePaused && !rules.PauseScreenIsVisible(), rules.PauseScreenIsVisible(),
                          rules.ReviveScreenIsVisible()};
    if (!shown[static_cast<int>(screen)]) return "the run is not on the wanted screen after the warm-up";
    return {};
  }

  // Draws extra frames with every pass finished on its own and books the time per frame.
  void TimePasses(Measured& out) {
    frontEnd.SetPassTiming(true);
    frontEnd.TakePassTimes();
    Frames(PASS_FRAMES);
    frontEnd.SetPassTiming(false);
    for (const engine::sdl::PassTime& pass : frontEnd.TakePassTimes()) {
      const double ms = pass.milliseconds / PASS_FRAMES;
      out.passes[pass.name.substr(0, pass.name.find(':'))] += ms;
      out.materials[pass.name] += ms;
    }
  }

 private:
  // Keeps the car on the free path of the nearest row not yet tested against it, or, when a
  // crash is wanted, in a lane of that row that holds an obstacle.
  void SteerOrCrash() {
    const ObjectSpawner* spawner = ObjectSpawner::Get();
    if (!spawner || !CarController::INSTANCE) return;
    for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
      const Wave& row = spawner->GetWave(slot);
      if (row.IsMarkedAsDestroyed() || row.PassedCar()) continue;
      int lane = row.currentFreePathIndex;
      if (crash) {
        for (const RoadObject& object : row.GetWaveObjects()) {
          if (object.IsObstacle() && object.GetCurrentColumnIndex() >= 0) lane = object.GetCurrentColumnIndex();
        }
      }
      CarController::INSTANCE->currentCarOffset = lane;
      return;
    }
  }

  bool steer = false;
  bool crash = false;
};

void RunScreenCase(benchmark::State& state, const char* name, Screen screen, float renderScale = 1.0f) {
  Session session(renderScale);
  if (!session.open) return state.SkipWithError("no window");
  if (std::string error = session.StartRun(); !error.empty()) return state.SkipWithError(error.c_str());
  if (std::string error = session.Enter(screen); !error.empty()) return state.SkipWithError(error.c_str());
  Measured measured;
  session.drawCalls = 0;
  session.heldFrames = 0;
  session.keptFrames = 0;
  session.sceneryFrames = 0;
  TimeFrames(state, [&session] { session.Frame(); }, measured);
  measured.drawCalls = static_cast<double>(session.drawCalls) / static_cast<double>(state.iterations());
  measured.held = static_cast<double>(session.heldFrames) / static_cast<double>(state.iterations());
  measured.kept = static_cast<double>(session.keptFrames) / static_cast<double>(state.iterations());
  measured.scenery = static_cast<double>(session.sceneryFrames) / static_cast<double>(state.iterations());
  session.TimePasses(measured);
  Record(state, name, measured);
}

void BM_Play(benchmark::State& state) { RunScreenCase(state, "Play", Screen::PLAY); }
void BM_Countdown(benchmark::State& state) { RunScreenCase(state, "Countdown", Screen::COUNTDOWN); }
void BM_Pause(benchmark::State& state) { RunScreenCase(state, "Pause", Screen::PAUSE); }
void BM_Revive(benchmark::State& state) { RunScreenCase(state, "Revive", Screen::REVIVE); }
void BM_PlayHalf(benchmark::State& state) { RunScreenCase(state, "PlayHalf", Screen::PLAY, 0.5f); }

void BM_Bare(benchmark::State& state) {
  bare::BareScene scene;
  if (std::string error = scene.Open(WIDTH, HEIGHT, std::string(SWERVE_ASSET_DIR) + "/DejaVuSans-Bold.ttf"); !error.empty()) {
    return state.SkipWithError(error.c_str());
  }
  for (int i = 0; i < LEAD_IN_FRAMES + WARM_UP_FRAMES; ++i) scene.Frame();
  Measured measured;
  TimeFrames(state, [&scene] { scene.Frame(); }, measured);
  measured.drawCalls = 2;
  Record(state, "Bare", measured);
}

#define SWERVE_RENDER_CASE(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(TIMED_FRAMES)->Repetitions(REPETITIONS)->UseManualTime()->ReportAggregatesOnly(true)
SWERVE_RENDER_CASE(BM_Bare);
SWERVE_RENDER_CASE(BM_Play);
SWERVE_RENDER_CASE(BM_Countdown);
SWERVE_RENDER_CASE(BM_Pause);
SWERVE_RENDER_CASE(BM_Revive);
SWERVE_RENDER_CASE(BM_PlayHalf);

// Medians over the repetitions of each figure of a case.
Measured MedianOf(const std::vector<Measured>& runs) {
  Measured m;
  std::vector<double> frame, cpu, mainCpu, draws, held, kept, scenery;
  std::map<std::string, std::vector<double>> passes, materials;
  for (const Measured& r : runs) {
    frame.push_back(r.frame);
    cpu.push_back(r.cpu);
    mainCpu.push_back(r.mainCpu);
    draws.push_back(r.drawCalls);
    held.push_back(r.held);
    kept.push_back(r.kept);
    scenery.push_back(r.scenery);
    for (const auto& [k, v] : r.passes) passes[k].push_back(v);
    for (const auto& [k, v] : r.materials) materials[k].push_back(v);
  }
  m.frame = Median(frame);
  m.cpu = Median(cpu);
  m.mainCpu = Median(mainCpu);
  m.drawCalls = Median(draws);
  m.held = Median(held);
  m.kept = Median(kept);
  m.scenery = Median(scenery);
  for (auto& [k, v] : passes) m.passes[k] = Median(v);
  for (auto& [k, v] : materials) m.materials[k] = Median(v);
  return m;
}

void PrintTable() {
  const auto& results = Results();
  const auto bare = results.find("Bare");
  if (bare == results.end() || bare->second.empty()) return;
  const Measured base = MedianOf(bare->second);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("\nMedians of %d repetitions of %d frames, %dx%d, LP_NUM_THREADS=%s\n\n", REPETITIONS, TIMED_FRAMES, WIDTH, HEIGHT,
              threads ? threads : "(default)");
  std::printf("| case | frame ms | x bare | CPU ms | x bare | main thread CPU ms | draw calls | view held | frame kept | scenery kept | passes, ms (each finished on its own) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const char* name : {"Bare", "Play", "Countdown", "Pause", "Revive", "PlayHalf"}) {
    const auto found = results.find(name);
    if (found == results.end() || found->second.empty()) continue;
    const Measured m = MedianOf(found->second);
    std::string passes;
    for (const auto& [pass, ms] : m.passes) {
      char part[64];
      std::snprintf(part, sizeof part, "%s%s %.2f", passes.empty() ? "" : ", ", pass.c_str(), ms);
      passes += part;
    }
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f | %.0f %% | %.0f %% | %.0f %% | %s |\n", name, m.frame,
                m.frame / base.frame, m.cpu, m.cpu / base.cpu, m.mainCpu, m.drawCalls, m.held * 100.0, m.kept * 100.0,
                m.scenery * 100.0, passes.c_str());
  }
  if (std::getenv("SWERVE_BENCH_MATERIALS")) {
    for (const char* name : {"Play", "Countdown", "Pause", "Revive"}) {
      const auto found = results.find(name);
      if (found == results.end() || found->second.empty()) continue;
      std::printf("\n%s by material, ms per frame:\n", name);
      for (const auto& [material, ms] : MedianOf(found->second).materials) std::printf("  %-40s %.3f\n", material.c_str(), ms);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Repetitions of the cases alternate, unless the command line says otherwise.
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
