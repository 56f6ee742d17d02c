#pragma once
// Starts the headless engine for each test with a fresh, empty data folder, and shuts it down
// afterwards, so that every test begins like a new install. GameTest also puts the game's static
// state back at its start around each test, as a launch of the game finds it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameState.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  void SetUp() override {
    char pattern[] = "/tmp/swerve-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dataDir = made;
    StartEngine();
  }

  void TearDown() override {
    engine::Engine::Shutdown();
    engine::SceneRegistry::Get().ClearRegistrations();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  // Starts (or restarts, keeping the data folder) the engine with a fixed seed.
  void StartEngine(unsigned seed = 1, RuntimePlatform platform = RuntimePlatform::HEADLESS) {
    engine::EngineOptions options;
    options.platform = platform;
    options.dataDir = dataDir;
    options.assetDir = SWERVE_ASSET_DIR;
    options.seed = seed;
    options.seeded = true;
    options.echoLog = false;
    engine::Engine::Start(options);
  }

  void RunFrames(int count, float deltaTime = FRAME) {
    for (int i = 0; i < count; ++i) engine::Engine::Frame(deltaTime);
  }

  std::string dataDir;
};

class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
  }

  // The scene's objects go first, while the state they may still use on the way out is there.
  void TearDown() override {
    engine::Engine::Shutdown();
    ResetGameState();
    EngineTest::TearDown();
  }

  // Closes the store file and opens it again, as a relaunch of the game would, and forgets every
  // table and value loaded so far.
  void Relaunch(unsigned seed = 1) {
    engine::Engine::Shutdown();
    ResetGameState();
    StartEngine(seed);
  }
};
