// Plays the game through the driver for a number of minutes, as automated players would: endless
// runs and races in every world, steered towards the free lane or left to crash, a restart of the
// game now and then, and samples the game's resident memory as it goes.
//
//   swerve-soak GAME_BINARY MINUTES [DATA_DIR]
//
// Prints one line per sample (minutes, resident KiB, runs so far) and a summary that compares the
// memory just after the warm-up with the memory at the end; exits 1 when it grew by more than
// 1 MiB.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

using harness::GameProcess;
using harness::Json;
using Clock = std::chrono::steady_clock;

constexpr int WORLDS = 10;
// Game seconds between two looks at the road, and the longest run before it is given up.
constexpr double STEER_SECONDS = 0.2;
constexpr double MAX_RUN_SECONDS = 900.0;
// Runs between two restarts of the game.
constexpr int RUNS_PER_RESTART = 25;
// Real seconds between two memory samples, and the share of the time that counts as warm-up.
constexpr double SAMPLE_SECONDS = 15.0;
constexpr double WARM_UP_SHARE = 0.2;
constexpr long ALLOWED_GROWTH_KIB = 1024;

struct Sample {
  double minutes;
  long kib;
  long runs;
};

// Plays one run to its end (or gives up); returns false when it had to be given up.
bool PlayRun(GameProcess& game, std::mt19937& random) {
  const bool endless = std::uniform_int_distribution<int>(0, 2)(random) != 0;
  const int world = std::uniform_int_distribution<int>(-1, WORLDS - 1)(random);
  const bool steered = std::uniform_int_distribution<int>(0, 3)(random) != 0;
  Json start = {{"cmd", "start"}, {"endless", endless}, {"world", world < 0 ? Json() : Json(world)}};
  if (!endless && world < 0) start["world"] = 0;  // a race is always in a world
  game.Ok(start);
  for (double played = 0.0; played < MAX_RUN_SECONDS; played += STEER_SECONDS) {
    game.Ok({{"cmd", "seconds"}, {"s", STEER_SECONDS}});
    const Json state = game.Ok({{"cmd", "game"}});
    if (!state.contains("run")) return true;  // back in the menus
    const Json& run = state["run"];
    if (run.value("reviveScreen", false)) {
      game.Ok({{"cmd", "click"}, {"name", std::uniform_int_distribution<int>(0, 3)(random) == 0 ? "_ReviveYes" : "_ReviveNo"}});
      continue;
    }
    if (run.value("pauseScreen", false)) {
      game.Ok({{"cmd", "click"}, {"name", "_ResumeButton"}});
      continue;
    }
    if (steered) harness::SteerTowardsFreeLane(game, run);
  }
  return false;
}

long Median(std::vector<long> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: swerve-soak GAME_BINARY MINUTES [DATA_DIR]\n";
    return 2;
  }
  const std::string binary = argv[1];
  const double minutes = std::strtod(argv[2], nullptr);
  std::string dataDir = argc > 3 ? argv[3] : "";
  bool ownsDataDir = false;
  if (dataDir.empty()) {
    char pattern[] = "/tmp/swerve-soak-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    dataDir = pattern;
    ownsDataDir = true;
  }

  std::mt19937 random(17);
  std::vector<Sample> samples;
  long runs = 0, givenUp = 0, restarts = 0;
  const auto started = Clock::now();
  auto elapsedMinutes = [&] { return std::chrono::duration<double>(Clock::now() - started).count() / 60.0; };
  try {
    GameProcess game(binary, dataDir, 1);
    game.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 1000000}});  // coins enough for every world
    double nextSample = 0.0;
    while (elapsedMinutes() < minutes) {
      if (!PlayRun(game, random)) ++givenUp;
      ++runs;
      if (runs % RUNS_PER_RESTART == 0) {
        game.Ok({{"cmd", "restart"}});
        ++restarts;
      }
      if (elapsedMinutes() * 60.0 >= nextSample) {
        samples.push_back({elapsedMinutes(), game.ResidentKib(), runs});
        std::printf("%6.2f min  %7ld KiB  %6ld runs\n", samples.back().minutes, samples.back().kib, runs);
        std::fflush(stdout);
        nextSample += SAMPLE_SECONDS;
      }
    }
    samples.push_back({elapsedMinutes(), game.ResidentKib(), runs});
  } catch (const std::exception& error) {
    std::cerr << "soak: " << error.what() << '\n';
    return 1;
  }
  if (ownsDataDir) std::filesystem::remove_all(dataDir);

  // The memory after the warm-up and at the end, each the median of a few samples.
  const double warmUpEnd = minutes * WARM_UP_SHARE;
  std::vector<long> early, late;
  for (const Sample& sample : samples) {
    if (sample.minutes >= warmUpEnd && early.size() < 4) early.push_back(sample.kib);
  }
  for (std::size_t i = samples.size() >= 4 ? samples.size() - 4 : 0; i < samples.size(); ++i) late.push_back(samples[i].kib);
  const long first = samples.empty() ? -1 : samples.front().kib;
  const long afterWarmUp = Median(early), atEnd = Median(late);
  std::printf("runs: %ld (given up: %ld), restarts: %ld; memory at the start %ld KiB, after warm-up %ld KiB, at the end %ld KiB, "
              "growth after warm-up %+ld KiB\n",
              runs, givenUp, restarts, first, afterWarmUp, atEnd, atEnd - afterWarmUp);
  return atEnd - afterWarmUp > ALLOWED_GROWTH_KIB ? 1 : 0;
}
