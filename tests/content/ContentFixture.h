#pragma once
// A fresh install for every test: a new data folder, and the game's static state back at its
// start, so that the content tables are built and loaded again from this test's store.

#include <string>

#include "platform/PlayerPrefs.h"
#include "support/EngineFixture.h"

class ContentTest : public GameTest {
 protected:
  static std::string Stored(const std::string& key) { return PlayerPrefs::GetString(key, "<absent>"); }
};
