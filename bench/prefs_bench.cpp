// The cost of the preference store's durable sets (a synced commit each) against its reads.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/PreferenceStore.h"
#include "platform/PlayerPrefs.h"

namespace {

// A store in a fresh temporary folder for the length of one benchmark.
class TemporaryStore {
 public:
  TemporaryStore() {
    char pattern[] = "/tmp/swerve-bench-XXXXXX";
    folder = mkdtemp(pattern);
    engine::PreferenceStore::Get().Open(folder);
  }
  ~TemporaryStore() {
    engine::PreferenceStore::Get().Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

 private:
  std::string folder;
};

void SetIntSameKey(benchmark::State& state) {
  TemporaryStore store;
  int value = 0;
  for (auto _ : state) PlayerPrefs::SetInt("API_ID", ++value);
}
BENCHMARK(SetIntSameKey);

void SetIntNewKeys(benchmark::State& state) {
  TemporaryStore store;
  int value = 0;
  for (auto _ : state) {
    PlayerPrefs::SetInt("k" + std::to_string(value), value);
    ++value;
  }
}
BENCHMARK(SetIntNewKeys);

void SetStringWorldProgress(benchmark::State& state) {
  TemporaryStore store;
  // A changed value each time: SQLite skips the write (and the sync) of an unchanged row.
  int hiscore = 0;
  for (auto _ : state) {
    PlayerPrefs::SetString("WorldProgress_4",
                           R"({"unlocked":true,"unlockedRewards":3,"hiscore":)" + std::to_string(++hiscore) + "}");
  }
}
BENCHMARK(SetStringWorldProgress);

void GetInt(benchmark::State& state) {
  TemporaryStore store;
  for (int i = 0; i < 100; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("k42"));
}
BENCHMARK(GetInt);

}  // namespace

BENCHMARK_MAIN();
