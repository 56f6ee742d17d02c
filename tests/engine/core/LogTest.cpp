// Log levels stay apart: in what the driver reports and in what standard error shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/Log.h"
#include "support/EngineFixture.h"

namespace {

using LogTest = EngineTest;

TEST_F(LogTest, EachLineKeepsItsLevelAndTheOutputShowsIt) {
  std::vector<std::string> shown;
  engine::Engine::SetLogSink([&](const std::string& line) { shown.push_back(line); });
  // Takes out whatever was logged before this point, so the count of three below covers only this
  // test's lines.
  engine::Engine::TakeLogEntries();
  Log::Info("Store: opened");
  Log::Warning("Store: one entry unreadable");
  Log::Error("Engine: Car.Awake failed");
  // The sink holds a reference to the local vector, so it must be gone before the test returns.
  engine::Engine::SetLogSink(nullptr);

  const std::vector<engine::Engine::LogEntry> entries = engine::Engine::TakeLogEntries();
  // Stops the test on a wrong count, since the indexing below needs three entries.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].level, engine::Engine::LogLevel::INFO);
  EXPECT_EQ(entries[1].level, engine::Engine::LogLevel::WARNING);
  EXPECT_EQ(entries[2].level, engine::Engine::LogLevel::ERROR);
  EXPECT_EQ(entries[1].text, "Store: one entry unreadable") << "the line itself starts with its module";
  // Only the shown line gains a level prefix, and an info line gains none.
  EXPECT_EQ(shown, (std::vector<std::string>{"Store: opened", "warning: Store: one entry unreadable", "error: Engine: Car.Awake failed"}));
}

}  // namespace
