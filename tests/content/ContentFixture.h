#pragma once
// A fresh install for every test: a new data folder, and the game's static state back at its
// start, so that the content tables are built and loaded again from this test's store.

#include <string>

#include "app/GameState.h"
#include "platform/PlayerPrefs.h"
#include "support/EngineFixture.h"

class ContentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
  }

  void TearDown() override {
    ResetGameState();
    EngineTest::TearDown();
  }

  // Closes the store file and opens it again, as a relaunch of the game would, and forgets every
  // table and value loaded so far.
  void Relaunch() {
    engine::Engine::Shutdown();
    ResetGameState();
    StartEngine();
  }

  static std::string Stored(const std::string& key) { return PlayerPrefs::GetString(key, "<absent>"); }
};
