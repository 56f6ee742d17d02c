#pragma once
// The game set up once for a fuzz target: the engine started on a data folder of its own, its log
// kept quiet, and the preference store closed, so that a stored value set by the target is held
// in memory and read back by the game's own loading code without touching the disk.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/PreferenceStore.h"

namespace fuzz {

// The data folder of this fuzzing process, made at the first start and kept for restarts.
inline const std::string& DataFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/swerve-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    return std::string(pattern);
  }();
  return folder;
}

inline void StartQuietGame() {
  engine::EngineOptions options;
  options.dataDir = DataFolder();
  options.assetDir = SWERVE_ASSET_DIR;
  options.seeded = true;
  options.seed = 1;
  options.echoLog = false;
  engine::Engine::Start(options);
  engine::PreferenceStore::Get().Close();
}

// Sets the stored value under key as an earlier run would have left it.
inline void Store(std::string_view key, std::string_view value) {
  engine::PreferenceStore::Get().Write(key, std::string(value));
  engine::Engine::TakeLogLines();
}

// A finding: the target's own check failed.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace fuzz
