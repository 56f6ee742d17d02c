// One frame of a run's track at 5 and 15 lanes, endless and in a race against eleven opponents:
// its cost, and the heap allocations it makes once the pools are warm (none expected: rows, road
// objects and pickups are all recycled, the opponents are made before the first frame).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/GameState.h"
#include "content/Global.h"
#include "content/World.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "menus/MenuNavigator.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "prizes/PrizeManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "run/OtherCarsManager.h"
#include "scenes/RunScene.h"
#include "track/ObjectSpawner.h"
#include "track/Wave.h"

// Every allocation of the measured frames is counted where the C library makes it: operator new
// (plain, aligned or not throwing) and the containers come down to these, and so do the C
// functions a library may call directly. Where the C library is not glibc (the page's build), the
// forms of operator new are counted instead.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
constexpr bool COUNTS_MALLOC = true;

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
  Count();
  return __libc_realloc(memory, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  Count();
  *memory = __libc_memalign(alignment, size);
  return *memory ? 0 : ENOMEM;
}
}
#else
constexpr bool COUNTS_MALLOC = false;

namespace {
void* Allocate(std::size_t size, std::size_t alignment = 0) {
  Count();
  // aligned_alloc wants a size that is a multiple of the alignment.
  void* memory = alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment) : std::malloc(size ? size : 1);
  if (!memory) throw std::bad_alloc();
  return memory;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return Allocate(size, static_cast<std::size_t>(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return Allocate(size, static_cast<std::size_t>(alignment)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#endif

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int RUN_SCENE = 1;
// 100 seconds of play: five checkpoints, with life and coin pickups taken and their rows cleared.
constexpr int WARM_UP_FRAMES = 6000;
constexpr int CRAZY_LANES_WORLD = 7;
// A race lasts about a minute: measured are its first 40 seconds after the countdown and one
// more second, in which the player drives through the grid (the pools are warm from the start).
constexpr int RACE_WARM_UP_FRAMES = 60;
constexpr int RACE_FRAMES = 2400;
constexpr int COUNTDOWN_FRAMES_LIMIT = 600;

// A run in its own data folder, with lives enough never to end; the car is kept on the free path
// (taking every pickup) or held in its lane (hitting obstacles, which fly off under physics).
class BenchRun {
 public:
  BenchRun(int worldId, bool steer, bool race = false) : steer(steer) {
    char pattern[] = "/tmp/swerve-bench-XXXXXX";
    folder = mkdtemp(pattern);
    engine::EngineOptions options;
    options.dataDir = folder;
    options.assetDir = SWERVE_ASSET_DIR;
    options.seed = 11;
    options.seeded = true;
    options.echoLog = false;
    engine::Engine::Start(options);
    ResetGameState();
    SceneManager::RegisterScene(0, [] {});
    SceneManager::RegisterScene(RUN_SCENE, BuildRunScene);
    Global::world = worldId < 0 ? nullptr : &World::GetWorld(worldId);
    if (race) {
      StartRace();
      return;
    }
    MenuNavigator::LoadEndlessGame(worldId >= 0);
    engine::Engine::Frame(FRAME);
    engine::Engine::Frame(FRAME);
    CheckpointHandler::Get()->SetLives(1 << 30);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
  }

  // The world's hardest race: all its special prizes won and a reward chance of 0 make a coin
  // race at difficulty 1 (the longest), prepared as the prize screen prepares it.
  void StartRace() {
    WorldProgress& progress = Global::world->GetWorldProgress();
    while (!progress.Completed100Percent()) progress.IncrementAndSaveRewardsUnlocked();
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, 0.0f);
    SceneObject::Create("_PrizeManager").AddComponent<PrizeManager>().StoreRewards(*Global::world, false);
    MenuNavigator::LoadTrackGame();
    engine::Engine::Frame(FRAME);
    engine::Engine::Frame(FRAME);
    for (int i = 0; i < COUNTDOWN_FRAMES_LIMIT && ObjectSpawner::Get()->gamePaused; ++i) engine::Engine::Frame(FRAME);
    for (int i = 0; i < RACE_WARM_UP_FRAMES; ++i) Frame();
  }

  ~BenchRun() {
    engine::Engine::Shutdown();
    ResetGameState();
    engine::SceneRegistry::Get().ClearRegistrations();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void Frame() {
    if (!steer) {
      engine::Engine::Frame(FRAME);
      return;
    }
    // The nearest row that has not been tested against the car yet.
    const ObjectSpawner& spawner = *ObjectSpawner::Get();
    for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
      const Wave& row = spawner.GetWave(slot);
      if (row.IsMarkedAsDestroyed() || row.PassedCar()) continue;
      CarController::INSTANCE->currentCarOffset = row.currentFreePathIndex;
      break;
    }
    engine::Engine::Frame(FRAME);
  }

 private:
  bool steer;
  std::string folder;
};

void TrackFrame(benchmark::State& state) {
  BenchRun run(static_cast<int>(state.range(0)), state.range(1) != 0);
  const int scoreBefore = CheckpointHandler::Get()->GetScore();
  allocations = 0;
  // Only the frames are counted, not the benchmark's own bookkeeping around them.
  for (auto _ : state) {
    counting.store(true, std::memory_order_relaxed);
    run.Frame();
    counting.store(false, std::memory_order_relaxed);
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.load()) / static_cast<double>(state.iterations()));
  state.counters["allocs"] = static_cast<double>(allocations.load());
  state.counters["rows"] = CheckpointHandler::Get()->GetScore() - scoreBefore;
  state.counters["speed"] = ObjectSpawner::Get()->moveSpeed;
  state.counters["livesSinceStart"] = CheckpointHandler::Get()->GetLives() - (1 << 30);
  state.SetLabel(std::string(state.range(0) < 0 ? "5 lanes" : "15 lanes") + (state.range(1) ? ", on the free path" : ", hitting"));
}
// Arguments: world (-1: none, 5 lanes; 7: Crazy Lanes, 15 lanes), car on the free path or not.
BENCHMARK(TrackFrame)
    ->Args({-1, 1})
    ->Args({CRAZY_LANES_WORLD, 1})
    ->Args({-1, 0})
    ->Args({CRAZY_LANES_WORLD, 0})
    ->Iterations(3600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void RaceFrame(benchmark::State& state) {
  BenchRun run(CRAZY_LANES_WORLD, state.range(0) != 0, true);
  const int scoreBefore = CheckpointHandler::Get()->GetScore();
  const OtherCarsManager& opponents = *OtherCarsManager::INSTANCE;
  long shownFrames = 0;
  allocations = 0;
  for (auto _ : state) {
    counting.store(true, std::memory_order_relaxed);
    run.Frame();
    counting.store(false, std::memory_order_relaxed);
    for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) shownFrames += opponents.GetCar(i)->GetCarSceneObject().IsActiveSelf();
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.load()) / static_cast<double>(state.iterations()));
  state.counters["allocs"] = static_cast<double>(allocations.load());
  // The race must still be on at the end of the measured frames.
  const CheckpointHandler* rules = CheckpointHandler::Get();
  state.counters["unfinished"] = rules && rules->GetScore() < PrizeManager::Get()->GetRaceFinishScore() ? 1 : 0;
  state.counters["rows"] = rules ? rules->GetScore() - scoreBefore : 0;
  state.counters["place"] = opponents.GetPlayerPosition();
  // Opponents drawn in an average measured frame.
  state.counters["shown/frame"] = static_cast<double>(shownFrames) / static_cast<double>(state.iterations());
  state.SetLabel(std::string("race, 15 lanes, 11 opponents") + (state.range(0) ? ", on the free path" : ", hitting"));
}
// Argument: car on the free path or not.
BENCHMARK(RaceFrame)->Arg(1)->Arg(0)->Iterations(RACE_FRAMES)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Whether a plain new, an aligned new and a malloc are each counted: a count of 0 means nothing
// when the counting misses them.
bool CountingWorks() {
  struct alignas(64) Wide {
    char bytes[64];
  };
  counting.store(true);
  allocations = 0;
  // Through volatile pointers, which the compiler may not leave out with the allocations.
  int* volatile number = new int(1);
  delete number;
  const long plain = allocations.exchange(0);
  Wide* volatile wide = new Wide();
  delete wide;
  const long aligned = allocations.exchange(0);
  void* volatile bytes = std::malloc(16);
  std::free(bytes);
  const long c = allocations.exchange(0);
  counting.store(false);
  return plain == 1 && aligned == 1 && (c == 1 || !COUNTS_MALLOC);
}

}  // namespace

int main(int argc, char** argv) {
  if (!CountingWorks()) {
    std::fprintf(stderr, "track_bench: allocations are not counted in this build; the allocs counters mean nothing\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
