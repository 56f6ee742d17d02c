// The preference store: typed values that survive a restart, a damaged file that is moved aside,
// and sets that survive the process being killed.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PreferenceStore.h"
#include "platform/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// Runs preferences against a real store file in the test's data folder. Values go in through
// PlayerPrefs, the store is closed, damaged or killed under them, and a new start over the same
// folder shows what was kept. The checks look at three places: the values read back, the log lines
// that begin with "Store: ", and the damaged files left in the folder. Taking the log lines also
// empties the log, so a test drains it before the step whose messages it counts.
class PreferenceStoreTest : public EngineTest {
 protected:
  std::string StorePath() const { return (fs::path(dataDir) / PreferenceStore::FILE_NAME).string(); }

  void Restart() {
    engine::Engine::Shutdown();
    StartEngine();
  }

  // Matches on the start of the name, and leaves out "-wal" files so that a store moved aside
  // together with its log counts once.
  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(std::string(PreferenceStore::FILE_NAME) + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // Other engine messages may stand in the same log, so the counts in the tests are taken over the
  // store's own lines.
  static std::vector<std::string> StoreLines(const std::vector<std::string>& lines) {
    std::vector<std::string> store;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(store),
                 [](const std::string& line) { return line.rfind("Store: ", 0) == 0; });
    return store;
  }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartWithTheirTypes) {
  PlayerPrefs::SetInt("API_ID", 1250);
  PlayerPrefs::SetInt("negative", -7);
  PlayerPrefs::SetFloat("RewardChance", 0.35f);
  PlayerPrefs::SetString("OwnedCars", "0|3|12");
  PlayerPrefs::SetString("unicode", "Zürich \xF0\x9F\x9A\x97");
  PlayerPrefs::SetString("emptyText", "");
  PlayerPrefs::SetInt("overwritten", 1);
  PlayerPrefs::SetString("overwritten", "now a string");
  PlayerPrefs::SetInt("deleted", 5);
  PlayerPrefs::DeleteKey("deleted");

  Restart();

  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 1250);
  EXPECT_EQ(PlayerPrefs::GetInt("negative"), -7);
  // Compared exactly: a store that rounded the float on its way to disk would fail here.
  EXPECT_EQ(PlayerPrefs::GetFloat("RewardChance"), 0.35f);
  EXPECT_EQ(PlayerPrefs::GetString("OwnedCars"), "0|3|12");
  EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Zürich \xF0\x9F\x9A\x97");
  EXPECT_TRUE(PlayerPrefs::HasKey("emptyText"));
  // An empty string is a stored value, not an absent key, so the fallback must not appear.
  EXPECT_EQ(PlayerPrefs::GetString("emptyText", "fallback"), "");
  EXPECT_EQ(PlayerPrefs::GetString("overwritten"), "now a string");
  EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
  EXPECT_EQ(PlayerPrefs::GetInt("deleted", 42), 42);

  const std::vector<PreferenceStore::Entry> entries = PreferenceStore::Get().ReadAll();
  std::vector<std::string> keys;
  for (const auto& entry : entries) keys.push_back(entry.key);
  // The order is by byte value, capitals before small letters. The overwritten key is listed once
  // and the deleted one not at all.
  EXPECT_EQ(keys, (std::vector<std::string>{"API_ID", "OwnedCars", "RewardChance", "emptyText", "negative", "overwritten",
                                            "unicode"}));
}

// Nothing is converted between types: the string "7" does not read as the integer 7, nor the
// integer 3 as 3.0.
TEST_F(PreferenceStoreTest, AReadOfAnotherTypeOrAnAbsentKeyGivesTheFallback) {
  PlayerPrefs::SetInt("int", 3);
  PlayerPrefs::SetFloat("float", 2.5f);
  PlayerPrefs::SetString("string", "7");

  EXPECT_EQ(PlayerPrefs::GetInt("string", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("string", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("int", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetString("float", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("int"));
  EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PreferenceStoreTest, ExtremeValuesAndOddKeysRoundTrip) {
  const std::string quoteKey = "it's \"quoted\"; DROP TABLE prefs; --";
  PlayerPrefs::SetInt(quoteKey, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
  // literal of its own.
  PlayerPrefs::SetInt("min", -2147483647 - 1);
  PlayerPrefs::SetFloat("tiny", 1.0e-38f);
  // The explicit lengths keep the bytes after the NUL; without them the constructor would stop at
  // it and the key would be just "nul".
  PlayerPrefs::SetString(std::string("nul\0inside", 10), std::string("a\0b", 3));
  PlayerPrefs::Save();

  Restart();

  EXPECT_EQ(PlayerPrefs::GetInt(quoteKey), 2147483647);
  EXPECT_EQ(PlayerPrefs::GetInt("min"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-38f);
  EXPECT_EQ(PlayerPrefs::GetString(std::string("nul\0inside", 10)), std::string("a\0b", 3));
  EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

TEST_F(PreferenceStoreTest, AClosedStoreGivesFallbacksAndLogsTheFirstLostWriteOnly) {
  PlayerPrefs::SetInt("kept", 1);
  PreferenceStore::Get().Close();
  engine::Engine::TakeLogLines();

  EXPECT_EQ(PlayerPrefs::GetInt("kept", -1), -1);
  EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
  PlayerPrefs::SetInt("lost", 2);
  PlayerPrefs::SetString("lost too", "x");
  PlayerPrefs::DeleteKey("kept");
  PlayerPrefs::Save();
  // Two sets, a delete and a save all came after the close, yet one line is logged for them
  // together.
  EXPECT_EQ(StoreLines(engine::Engine::TakeLogLines()).size(), 1u);

  PreferenceStore::Get().Open(dataDir);
  // The delete made while the store was closed left no trace either: the value is still there
  // after reopening.
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

// A way a store file can be found damaged on start.
struct Damage {
  const char* name;
  // Runs while the engine is shut down and must leave a file at the path, since the test reads its
  // bytes afterwards.
  void (*apply)(const std::string& path);
};

void WriteGarbage(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "this is not a preference store, just some text the size of a header or a bit more\n";
}

// Leaves a well-formed SQLite database that lacks the store's own table, so a check of the file
// format alone would accept it. The old file goes first, because opening it would keep its tables.
void WriteForeignDatabase(const std::string& path) {
  fs::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (name TEXT, amount INTEGER); INSERT INTO settings VALUES ('a', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A store full of entries whose second page (the first that holds entries) is overwritten.
void ScribbleOverAPage(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  PreferenceStore::Get().Open(folder);
  // 400 values of 60 characters are 24,000 bytes, far more than one page of 4096, so the second
  // page is sure to be in use.
  for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("entry" + std::to_string(i), std::string(60, 'a' + i % 26));
  PreferenceStore::Get().Close();
  ASSERT_FALSE(fs::exists(path + "-wal"));  // closing folds the log into the file
  // Opening for both reading and writing keeps the contents; an output stream alone would empty
  // the file.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  const std::string junk(4096, '\x5a');
  file.seekp(4096);
  file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

class DamagedStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

// The engine is shut down before the damage, so no open connection can write over it. The bytes
// are remembered to prove that the file was moved as it was, not repaired or rewritten.
TEST_P(DamagedStoreTest, IsMovedAsideLoggedAndReplacedByAFreshStore) {
  PlayerPrefs::SetInt("API_ID", 900);
  engine::Engine::Shutdown();
  GetParam().apply(StorePath());
  const std::string damagedBytes = ReadFile(StorePath());

  StartEngine();

  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
  const std::vector<fs::path> damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(ReadFile(damaged[0]), damagedBytes);
  // The suffix is the time of the move, in seconds since 1970.
  const std::string suffix = damaged[0].filename().string().substr(std::string("prefs.db.damaged-").size());
  EXPECT_NEAR(std::stoll(suffix), static_cast<long long>(std::time(nullptr)), 60);

  EXPECT_TRUE(PreferenceStore::Get().IsOpen());
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID", 250), 250);
  EXPECT_TRUE(PreferenceStore::Get().ReadAll().empty());
  // A value written to the replacement store must outlive one more restart, which shows that the
  // new file is sound and is not moved aside in its turn.
  PlayerPrefs::SetInt("API_ID", 300);

  Restart();

  EXPECT_TRUE(StoreLines(engine::Engine::TakeLogLines()).empty());
  EXPECT_EQ(DamagedFiles().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 300);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest,
                         ::testing::Values(Damage{"NotADatabase", WriteGarbage},
                                           Damage{"ForeignDatabase", WriteForeignDatabase},
                                           Damage{"ScribbledPage", ScribbleOverAPage}),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite takes a file of zero length as an empty database, and the store must agree: no message
// and nothing moved aside.
TEST_F(PreferenceStoreTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
  engine::Engine::Shutdown();
  fs::remove(StorePath());
  std::ofstream(StorePath()).close();
  StartEngine();
  EXPECT_TRUE(StoreLines(engine::Engine::TakeLogLines()).empty());
  EXPECT_TRUE(DamagedFiles().empty());
  PlayerPrefs::SetInt("k", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

// Runs in a forked child: sets k<i> = i and reports each i once its set has returned.
[[noreturn]] void SetUntilKilled(const std::string& folder, const std::string& prefix, int pipeOut) {
  PreferenceStore::Get().Open(folder);
  for (int i = 0; i < 1000000; ++i) {
    PlayerPrefs::SetInt(prefix + std::to_string(i), i);
    // The number is written after SetInt has returned, so whatever the parent reads stands for a
    // finished set.
    if (write(pipeOut, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
  }
  // Leaves without running exit handlers or static destructors, which the child has copied from
  // the test process.
  _exit(0);
}

TEST_F(PreferenceStoreTest, EverySetThatReturnedSurvivesAKilledProcess) {
  // Each round kills a writer at a different moment and leaves its log for the next to recover.
  const int KILL_AFTER[] = {150, 37, 263};
  for (int round = 0; round < 3; ++round) {
    // Each round has its own keys, so values kept from an earlier round cannot hide a loss in this
    // one.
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
    // With the parent's write end closed, the child's death ends the pipe. Otherwise the loop that
    // drains it after the kill would wait for ever.
    close(fds[1]);

    int lastReturned = -1;
    int value = 0;
    // Numbers start at 0, so for 150 the loop stops once 149 has been read.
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
    EXPECT_TRUE(StoreLines(engine::Engine::TakeLogLines()).empty());
    int missing = 0;
    for (int i = 0; i <= lastReturned; ++i) {
      if (PlayerPrefs::GetInt(prefix + std::to_string(i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << lastReturned + 1 << " returned sets in round " << round;
    // A set that was under way when the kill came is either all there or not at all.
    const std::string next = prefix + std::to_string(lastReturned + 1);
    // The kill can fall between a set and its report, so the next key may exist although the
    // parent never heard of it.
    if (PlayerPrefs::HasKey(next)) {
      EXPECT_EQ(PlayerPrefs::GetInt(next), lastReturned + 1);
    }
  }
  EXPECT_TRUE(DamagedFiles().empty());
}

}  // namespace
