// Every set that returned survives the process being killed, at whatever moment the kill comes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PreferenceStore.h"
#include "platform/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

class StoreKilledProcessTest : public EngineTest {
 protected:
  bool NoDamagedFiles() const {
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) return false;
    }
    return true;
  }

  static bool NoStoreLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.rfind("Store: ", 0) == 0) return false;
    }
    return true;
  }
};

// Runs in a forked child: sets k<i> = i and reports each i once its set has returned.
[[noreturn]] void SetUntilKilled(const std::string& folder, const std::string& prefix, int pipeOut) {
  PreferenceStore::Get().Open(folder);
  for (int i = 0; i < 1000000; ++i) {
    PlayerPrefs::SetInt(prefix + std::to_string(i), i);
    if (write(pipeOut, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
  }
  _exit(0);
}

TEST_F(StoreKilledProcessTest, EverySetThatReturnedSurvivesAKilledProcess) {
  // Each round kills a writer at a different moment and leaves its log for the next to recover.
  const int KILL_AFTER[] = {150, 37, 263};
  for (int round = 0; round < 3; ++round) {
    const std::string prefix = "round" + std::to_string(round) + "k";
    PreferenceStore::Get().Close();  // the child must not share this process's connection
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SetUntilKilled(dataDir, prefix, fds[1]);
    }
    close(fds[1]);

    int lastReturned = -1;
    int value = 0;
    while (lastReturned + 1 < KILL_AFTER[round] && read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      lastReturned = value;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    // Whatever the child reported before it died had returned from its set.
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) lastReturned = value;
    close(fds[0]);
    ASSERT_GE(lastReturned + 1, KILL_AFTER[round]);

    engine::Engine::TakeLogLines();
    PreferenceStore::Get().Open(dataDir);
    EXPECT_TRUE(NoStoreLines(engine::Engine::TakeLogLines()));
    int missing = 0;
    for (int i = 0; i <= lastReturned; ++i) {
      if (PlayerPrefs::GetInt(prefix + std::to_string(i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << lastReturned + 1 << " returned sets in round " << round;
    // A set that was under way when the kill came is either all there or not at all.
    const std::string next = prefix + std::to_string(lastReturned + 1);
    if (PlayerPrefs::HasKey(next)) {
      EXPECT_EQ(PlayerPrefs::GetInt(next), lastReturned + 1);
    }
  }
  EXPECT_TRUE(NoDamagedFiles());
}

}  // namespace
