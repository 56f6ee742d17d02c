// Frame cost of the real front end (SDL, Mesa's software GL) at 1280x720 on the screens a player
// spends time on, measured against two bare GL programs (BareScene.h) in the same run: Floor,
// which covers the screen as play does, and Bare, the least a lane racer's frame must draw.
//
// Each case opens a fresh window, drives the game into one state as a player would (lane
// changes and pauses through the game's keys, so the car is drawn moving and the camera follows
// it) and then times a fixed number of frames, each finished on the GPU:
//   Play      a 15-lane endless run, the car steered along the free path; a life lost on the
//             way is given back, so the HUD shows the game's own counter
//   Race      a 15-lane race against eleven opponents, steered the same way
//   Countdown the "3, 2, 1" after the pause screen closes, over the held track
//   Pause     the pause screen over the held track
//   Revive    the revive question after the last life is lost
//   Menu      the main menu, left alone
//   Garage    the garage, its car turning on its stand
//   Prize     the prize screen of a world with four prizes
//   PlayHalf  Play with the render scale at one half (off by default in the game)
// Reported per case: the median, mean and 95th percentile frame (wall) time, the process CPU
// time per frame (all of the rasterizer's threads) and that of the game's main thread alone (the
// rasterizer's vertex work and binning, the game, the copy to the window: what more threads
// cannot share), draw calls averaged over the timed frames, the share of frames that showed the
// kept picture of a still 3D view ("view held"), of those shown whole from the kept frame of a
// still screen ("frame kept"), of those drawn from that kept frame again only where the interface
// changed ("part redrawn") and of those whose view started from the kept picture of the
// scenery that stands still ("scenery kept"), and the time of each pass (taken in extra frames
// that finish every pass before the next). The repetitions of all cases run interleaved, so that
// a busy machine slows all of them alike; a case that fails is named in the table with why, and
// the others go on.
//
// Windowed where there is a display (DISPLAY or WAYLAND_DISPLAY; run it under Xvfb otherwise),
// offscreen without one or when SDL_VIDEODRIVER says so; the table names the driver. Run it also
// with LP_NUM_THREADS=2 to see a phone's spare cores.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BareScene.h"
#include "WindowedSession.h"
#include "content/Global.h"
#include "content/GarageManager.h"
#include "content/World.h"
#include "content/WorldProgress.h"
#include "content/WorldSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "engine/sdl/FrontEnd.h"
#include "engine/sdl/PassTimer.h"
#include "helpers/SceneIndex.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreenId.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "prizes/PrizeManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "scenes/GameScenes.h"
#include "scenes/GarageScreen.h"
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
// Frames a race's countdown may take before it starts.
constexpr int MAX_COUNTDOWN_FRAMES = 600;
constexpr int FOUR_PRIZE_WORLD = 7;

const char* const CASES[] = {"Floor", "Bare", "Play", "Race", "Countdown", "Pause", "Revive", "Menu", "Garage", "Prize", "PlayHalf"};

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

double Mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// The value that 95 % of the values do not exceed (nearest rank).
double Percentile95(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// What one repetition of a case measured, in milliseconds.
struct Measured {
  double frame = 0, cpu = 0, mainCpu = 0, drawCalls = 0;
  std::vector<double> frames;  // every timed frame's wall time
  double held = 0;  // share of the timed frames that showed the kept picture of a still view
  double kept = 0;  // share of the timed frames shown whole from the kept frame of a still screen
  double scenery = 0;  // share of the timed frames whose view started from the kept still scenery
  double region = 0;   // share of the timed frames drawn from the kept frame again only where the interface changed
  std::map<std::string, double> passes;     // per frame, by pass
  std::map<std::string, double> materials;  // per frame, by "pass:material"
};

// Every repetition of every case, for the table at the end.
std::map<std::string, std::vector<Measured>>& Results() {
  static std::map<std::string, std::vector<Measured>> results;
  return results;
}

// Why a case failed, by case: the table names it in its row.
std::map<std::string, std::string>& Failures() {
  static std::map<std::string, std::string> failures;
  return failures;
}

// The video driver the windows were drawn by.
std::string& VideoDriver() {
  static std::string driver;
  return driver;
}

// The floor scene's shares of the screen, and its triangles.
struct FloorShape {
  std::array<double, 3> coverage{};
  long triangles = 0;
};
std::optional<FloorShape>& Floor() {
  static std::optional<FloorShape> floor;
  return floor;
}

// Times frames of whatever draws them: wall and process CPU time of each.
template <class FrameFn>
void TimeFrames(benchmark::State& state, FrameFn frame, Measured& out) {
  std::vector<double> cpu, mainCpu;
  out.frames.reserve(TIMED_FRAMES);
  cpu.reserve(TIMED_FRAMES);
  mainCpu.reserve(TIMED_FRAMES);
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu.push_back((ProcessCpuSeconds() - cpu0) * 1e3);
    mainCpu.push_back((ThreadCpuSeconds() - main0) * 1e3);
    out.frames.push_back(seconds * 1e3);
    state.SetIterationTime(seconds);
  }
  out.frame = Median(out.frames);
  out.cpu = Median(cpu);
  out.mainCpu = Median(mainCpu);
  state.counters["frame_ms"] = out.frame;
  state.counters["mean_ms"] = Mean(out.frames);
  state.counters["p95_ms"] = Percentile95(out.frames);
  state.counters["cpu_ms"] = out.cpu;
  state.counters["main_cpu_ms"] = out.mainCpu;
}

void Record(benchmark::State& state, const char* name, const Measured& measured) {
  state.counters["draw_calls"] = measured.drawCalls;
  state.counters["held"] = measured.held;
  state.counters["kept"] = measured.kept;
  state.counters["scenery"] = measured.scenery;
  state.counters["region"] = measured.region;
  for (const auto& [pass, ms] : measured.passes) state.counters[pass + "_ms"] = ms;
  Results()[name].push_back(measured);
}

// A key pressed for one frame and let go in the next, as a player taps it.
class KeyTaps {
 public:
  // Called before every frame: lets go of the key pressed the frame before, if any.
  // Returns true when a key was let go this frame.
  bool Release() {
    if (!down) return false;
    engine::Engine::QueueKey(*down, false);
    down.reset();
    return true;
  }
  void Press(KeyCode key) {
    engine::Engine::QueueKey(key, true);
    down = key;
  }

 private:
  std::optional<KeyCode> down;
};

// The window open at the benchmark's size, the 3D view drawn at renderScale of its pixels.
class Session : public WindowedSession {
 public:
  explicit Session(float renderScale = 1.0f) : WindowedSession(WIDTH, HEIGHT, renderScale) {
    if (const char* driver = SDL_GetCurrentVideoDriver(); open && driver) VideoDriver() = driver;
  }
  void Frame() {
    const bool released = keys.Release();
    if (steer && !released) SteerOrCrash();
    if (steer && !crash) GiveBackLostLife();
    DrawFrame(STEP);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Taps a key, and lets it go the frame after.
  void Tap(KeyCode key) {
    keys.Release();
    keys.Press(key);
    DrawFrame(STEP);
    Frame();
  }

  // Starts the 15-lane endless run; an error message when the game cannot.
  std::string StartRun() {
    if (std::string error = ChooseFifteenLanes(); !error.empty()) return error;
    MenuNavigator::LoadEndlessGame(true);
    engine::SceneRegistry::Get().LoadPendingScene();
    Frames(2);
    return LeadIn();
  }

  // Starts the world's hardest race (a coin race at its longest, eleven opponents), prepared as
  // the prize screen prepares it; an error message when the game cannot.
  std::string StartRace() {
    if (std::string error = ChooseFifteenLanes(); !error.empty()) return error;
    WorldProgress& progress = Global::world->GetWorldProgress();
    while (!progress.Completed100Percent()) progress.IncrementAndSaveRewardsUnlocked();
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, 0.0f);
    SceneObject::Create("_PrizeManager").AddComponent<PrizeManager>().StoreRewards(*Global::world, false);
    MenuNavigator::LoadTrackGame();
    engine::SceneRegistry::Get().LoadPendingScene();
    Frames(2);
    if (!ObjectSpawner::Get()) return "the race did not start";
    for (int i = 0; i < MAX_COUNTDOWN_FRAMES && ObjectSpawner::Get()->gamePaused; ++i) Frame();
    if (ObjectSpawner::Get()->gamePaused) return "the race's countdown did not end";
    return LeadIn();
  }

  // Drives the run into the screen through the game's keys; an error message when it does not
  // get there.
  std::string Enter(Screen screen) {
    CheckpointHandler& rules = *CheckpointHandler::Get();
    switch (screen) {
      case Screen::PLAY:
        break;
      case Screen::COUNTDOWN:
        steer = false;
        Tap(KeyCode::ESCAPE);
        Tap(KeyCode::ESCAPE);
        break;
      case Screen::PAUSE:
        steer = false;
        Tap(KeyCode::ESCAPE);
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

  // The menu scene on screen menuId; an error message when it is not shown.
  std::string ShowMenu(int menuId) {
    RegisterGameScenes();
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    engine::SceneRegistry::Get().LoadPendingScene();
    Frames(2);
    if (!MenuNavigator::INSTANCE) return "the menu scene did not start";
    if (menuId == MenuNavigator::PRIZE_SCREEN_MENU_ID) Global::world = &World::GetWorld(FOUR_PRIZE_WORLD);
    if (menuId != MAIN_MENU_SCREEN) MenuNavigator::INSTANCE->ShowMenu(menuId);
    Frames(LEAD_IN_FRAMES + WARM_UP_FRAMES);
    if (MenuNavigator::currentMenuId != menuId) return "the screen is not shown";
    if ((menuId == GARAGE_SCREEN) != (GarageManager::GetShown() != nullptr)) return "the garage is not as wanted";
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
  std::string ChooseFifteenLanes() {
    RegisterGameScenes();
    if (!SceneManager::HasScene(RUN_SCENE_INDEX)) return "the game has no run scene";
    World* fifteen = nullptr;
    for (World* world : World::GetWorlds()) {
      if (world->worldSettings->lanes == LANES) fifteen = world;
    }
    if (!fifteen) return "no world has 15 lanes";
    Global::world = fifteen;
    return {};
  }

  std::string LeadIn() {
    CheckpointHandler* rules = CheckpointHandler::Get();
    if (!rules || !CarController::INSTANCE || !ObjectSpawner::Get()) return "the run scene did not start";
    startLives = rules->GetLives();
    steer = true;
    Frames(LEAD_IN_FRAMES);
    if (rules->PauseScreenIsVisible() || rules->ReviveScreenIsVisible()) return "play was interrupted during the lead-in";
    return {};
  }

  // Taps Left or Right towards the free path of the nearest row not yet tested against the car,
  // or, when a crash is wanted, towards a lane of that row that holds an obstacle.
  void SteerOrCrash() {
    const ObjectSpawner* spawner = ObjectSpawner::Get();
    const CarController* car = CarController::INSTANCE;
    if (!spawner || !car) return;
    for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
      const Wave& row = spawner->GetWave(slot);
      if (row.IsMarkedAsDestroyed() || row.PassedCar()) continue;
      int lane = row.currentFreePathIndex;
      if (crash) {
        for (const RoadObject& object : row.GetWaveObjects()) {
          if (object.IsObstacle() && object.GetCurrentColumnIndex() >= 0) lane = object.GetCurrentColumnIndex();
        }
      }
      if (lane == car->currentCarOffset) return;
      // Left moves towards the lower lanes, unless the world drives reversed.
      const bool left = (lane < car->currentCarOffset) != WorldSettings::ReversedDriving();
      keys.Press(left ? KeyCode::LEFT : KeyCode::RIGHT);
      return;
    }
  }

  // Play goes on with the lives a run starts with: one lost to a row the steering could not
  // reach in time is given back.
  void GiveBackLostLife() {
    CheckpointHandler* rules = CheckpointHandler::Get();
    if (rules && rules->GetLives() < startLives && !rules->ReviveIsPending()) rules->SetLives(startLives);
  }

  KeyTaps keys;
  bool steer = false;
  bool crash = false;
  int startLives = 1;
};

// Runs a case's body; a failure (an error message or an exception) skips the case with its
// reason, which the table shows.
template <class Body>
void Guarded(benchmark::State& state, const char* name, Body body) {
  std::string error;
  try {
    error = body();
  } catch (const std::exception& e) {
    error = std::string("threw: ") + e.what();
  }
  if (error.empty()) return;
  Failures()[name] = error;
  state.SkipWithError(error.c_str());
}

// Times the session's frames, counting what it drew and what it showed from kept pictures.
void TimeSession(benchmark::State& state, const char* name, Session& session) {
  Measured measured;
  session.drawCalls = 0;
  session.heldFrames = 0;
  session.keptFrames = 0;
  session.sceneryFrames = 0;
  session.regionFrames = 0;
  TimeFrames(state, [&session] { session.Frame(); }, measured);
  const auto frames = static_cast<double>(state.iterations());
  measured.drawCalls = static_cast<double>(session.drawCalls) / frames;
  measured.held = static_cast<double>(session.heldFrames) / frames;
  measured.kept = static_cast<double>(session.keptFrames) / frames;
  measured.scenery = static_cast<double>(session.sceneryFrames) / frames;
  measured.region = static_cast<double>(session.regionFrames) / frames;
  session.TimePasses(measured);
  Record(state, name, measured);
}

void RunScreenCase(benchmark::State& state, const char* name, Screen screen, bool race = false, float renderScale = 1.0f) {
  Guarded(state, name, [&]() -> std::string {
    Session session(renderScale);
    if (!session.open) return "no window";
    if (std::string error = race ? session.StartRace() : session.StartRun(); !error.empty()) return error;
    if (std::string error = session.Enter(screen); !error.empty()) return error;
    TimeSession(state, name, session);
    return {};
  });
}

void RunMenuCase(benchmark::State& state, const char* name, int menuId) {
  Guarded(state, name, [&]() -> std::string {
    Session session;
    if (!session.open) return "no window";
    if (std::string error = session.ShowMenu(menuId); !error.empty()) return error;
    TimeSession(state, name, session);
    return {};
  });
}

void RunBareCase(benchmark::State& state, const char* name, bare::Layout layout) {
  Guarded(state, name, [&]() -> std::string {
    bare::BareScene scene;
    if (std::string error = scene.Open(WIDTH, HEIGHT, std::string(SWERVE_ASSET_DIR) + "/DejaVuSans-Bold.ttf", layout); !error.empty()) {
      return error;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver()) VideoDriver() = driver;
    if (layout == bare::Layout::FLOOR && !Floor()) Floor() = FloorShape{scene.Coverage(), scene.Triangles()};
    for (int i = 0; i < LEAD_IN_FRAMES + WARM_UP_FRAMES; ++i) scene.Frame();
    Measured measured;
    TimeFrames(state, [&scene] { scene.Frame(); }, measured);
    measured.drawCalls = layout == bare::Layout::FLOOR ? 3 : 2;
    Record(state, name, measured);
    return {};
  });
}

void BM_Floor(benchmark::State& state) { RunBareCase(state, "Floor", bare::Layout::FLOOR); }
void BM_Bare(benchmark::State& state) { RunBareCase(state, "Bare", bare::Layout::CUBES); }
void BM_Play(benchmark::State& state) { RunScreenCase(state, "Play", Screen::PLAY); }
void BM_Race(benchmark::State& state) { RunScreenCase(state, "Race", Screen::PLAY, true); }
void BM_Countdown(benchmark::State& state) { RunScreenCase(state, "Countdown", Screen::COUNTDOWN); }
void BM_Pause(benchmark::State& state) { RunScreenCase(state, "Pause", Screen::PAUSE); }
void BM_Revive(benchmark::State& state) { RunScreenCase(state, "Revive", Screen::REVIVE); }
void BM_Menu(benchmark::State& state) { RunMenuCase(state, "Menu", MAIN_MENU_SCREEN); }
void BM_Garage(benchmark::State& state) { RunMenuCase(state, "Garage", GARAGE_SCREEN); }
void BM_Prize(benchmark::State& state) { RunMenuCase(state, "Prize", MenuNavigator::PRIZE_SCREEN_MENU_ID); }
void BM_PlayHalf(benchmark::State& state) { RunScreenCase(state, "PlayHalf", Screen::PLAY, false, 0.5f); }

#define SWERVE_RENDER_CASE(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(TIMED_FRAMES)->Repetitions(REPETITIONS)->UseManualTime()->ReportAggregatesOnly(true)
SWERVE_RENDER_CASE(BM_Floor);
SWERVE_RENDER_CASE(BM_Bare);
SWERVE_RENDER_CASE(BM_Play);
SWERVE_RENDER_CASE(BM_Race);
SWERVE_RENDER_CASE(BM_Countdown);
SWERVE_RENDER_CASE(BM_Pause);
SWERVE_RENDER_CASE(BM_Revive);
SWERVE_RENDER_CASE(BM_Menu);
SWERVE_RENDER_CASE(BM_Garage);
SWERVE_RENDER_CASE(BM_Prize);
SWERVE_RENDER_CASE(BM_PlayHalf);

// Medians over the repetitions of each figure of a case; its frames pooled, for the mean and
// the 95th percentile.
Measured MedianOf(const std::vector<Measured>& runs) {
  Measured m;
  std::vector<double> frame, cpu, mainCpu, draws, held, kept, scenery, region;
  std::map<std::string, std::vector<double>> passes, materials;
  for (const Measured& r : runs) {
    frame.push_back(r.frame);
    cpu.push_back(r.cpu);
    mainCpu.push_back(r.mainCpu);
    draws.push_back(r.drawCalls);
    held.push_back(r.held);
    kept.push_back(r.kept);
    scenery.push_back(r.scenery);
    region.push_back(r.region);
    m.frames.insert(m.frames.end(), r.frames.begin(), r.frames.end());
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
  m.region = Median(region);
  for (auto& [k, v] : passes) m.passes[k] = Median(v);
  for (auto& [k, v] : materials) m.materials[k] = Median(v);
  return m;
}

std::optional<Measured> MedianOfCase(const char* name) {
  const auto found = Results().find(name);
  if (found == Results().end() || found->second.empty()) return std::nullopt;
  return MedianOf(found->second);
}

// "a / b" to two places, or "-" without b.
std::string Ratio(double a, const std::optional<Measured>& b, double Measured::*field) {
  if (!b || (*b).*field <= 0.0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", a / ((*b).*field));
  return text;
}

void PrintTable() {
  const std::optional<Measured> floor = MedianOfCase("Floor"), bare = MedianOfCase("Bare");
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("\n%d repetitions of %d frames, %dx%d, LP_NUM_THREADS=%s, drawn %s\n", REPETITIONS, TIMED_FRAMES, WIDTH, HEIGHT,
              threads ? threads : "(default)",
              VideoDriver().empty() ? "(no window opened)"
              : VideoDriver() == "offscreen" ? "offscreen (SDL's offscreen driver: no copy to a window)"
                                             : ("in a window (SDL's " + VideoDriver() + " driver)").c_str());
  if (const std::optional<FloorShape>& shape = Floor()) {
    std::printf("Floor: road %.0f %%, city %.0f %%, sky %.0f %% of the screen, %ld triangles\n", shape->coverage[0] * 100.0,
                shape->coverage[1] * 100.0, shape->coverage[2] * 100.0, shape->triangles);
  }
  std::printf("frame: median of the repetitions' medians; mean and 95th percentile over all their frames\n\n");
  std::printf("| case | frame ms | mean ms | p95 ms | x floor | x bare | CPU ms | x floor | main thread CPU ms | draw calls | view held | frame kept | part redrawn | scenery kept | passes, ms (each finished on its own) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const char* name : CASES) {
    if (const auto failed = Failures().find(name); failed != Failures().end()) {
      std::printf("| %s | failed: %s ||||||||||||||\n", name, failed->second.c_str());
      continue;
    }
    const std::optional<Measured> m = MedianOfCase(name);
    if (!m) continue;
    std::string passes;
    for (const auto& [pass, ms] : m->passes) {
      char part[64];
      std::snprintf(part, sizeof part, "%s%s %.2f", passes.empty() ? "" : ", ", pass.c_str(), ms);
      passes += part;
    }
    std::printf("| %s | %.2f | %.2f | %.2f | %s | %s | %.2f | %s | %.2f | %.1f | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %s |\n", name, m->frame,
                Mean(m->frames), Percentile95(m->frames), Ratio(m->frame, floor, &Measured::frame).c_str(),
                Ratio(m->frame, bare, &Measured::frame).c_str(), m->cpu, Ratio(m->cpu, floor, &Measured::cpu).c_str(), m->mainCpu,
                m->drawCalls, m->held * 100.0, m->kept * 100.0, m->region * 100.0, m->scenery * 100.0, passes.c_str());
  }
  if (std::getenv("SWERVE_BENCH_MATERIALS")) {
    for (const char* name : CASES) {
      const std::optional<Measured> m = MedianOfCase(name);
      if (!m || m->materials.empty()) continue;
      std::printf("\n%s by material, ms per frame:\n", name);
      for (const auto& [material, ms] : m->materials) std::printf("  %-40s %.3f\n", material.c_str(), ms);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A window where there is a display, as a player has one; offscreen where there is none.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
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
