// The preference store: typed values that survive a restart, a damaged file that is moved aside.
// (Sets that survive the process being killed: StoreKilledProcessTest.cpp.)

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/KeptCopy.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/StoreNotice.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/FaultyDisk.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// Checks a preference store kept in one SQLite file by driving it through a running engine. A test
// sets values, shuts the engine down, changes files in dataDir or the way the disk answers, starts
// the engine again, and compares what reads back, which files remain and what was logged. The
// engine has to be down before a file is altered, since a running one has the store open.
// TakeLogLines hands over the lines logged so far, so tests call it early to throw away lines they
// do not want to count. Derived fixtures add damage cases, a faulty disk and a journal on top of
// the same helpers.
class PreferenceStoreTest : public EngineTest {
 protected:
  // The store's side files are found by appending to this path: "-wal" for the log,
  // KeptCopy::SUFFIX for the kept copy, ".damaged-" and a time for a file moved aside.
  std::string StorePath() const { return (fs::path(dataDir) / PreferenceStore::FILE_NAME).string(); }

  // Both sessions use the same dataDir, so what reads back afterwards has to have come through the
  // disk. The Quitting recovery gets here with the engine already down, so Shutdown must accept
  // being called twice in a row.
  void Restart() {
    engine::Engine::Shutdown();
    StartEngine();
  }

  // The result comes in directory order, which is unspecified, so callers check the size before
  // they take the first element.
  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match just at the start, which makes this a prefix
      // test. A log moved aside next to its store is left out, otherwise one damaged store could
      // count as two.
      if (name.rfind(std::string(PreferenceStore::FILE_NAME) + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // Filters by prefix and keeps the order, so a test can demand an exact number of store lines
  // whatever else the engine logs.
  static std::vector<std::string> StoreLines(const std::vector<std::string>& lines) {
    std::vector<std::string> store;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(store),
                 [](const std::string& line) { return line.rfind("Store: ", 0) == 0; });
    return store;
  }

  // Ends the engine and holds the data folder as another copy of the game would; false where the
  // file system keeps no file locks.
  bool HoldFolderAsAnotherCopy(engine::DataFolderLock& otherCopy) {
    // The engine holds the folder's lock while it runs, so it has to let go before the other copy
    // can take it. The engine is still down on return; the caller starts it again.
    engine::Engine::Shutdown();
    EXPECT_EQ(otherCopy.Acquire(dataDir), engine::DataFolderLock::Result::HELD);
    // A second lock on a folder that is already held must be refused. If the probe gets it too,
    // locks have no effect on this file system and the caller skips its test.
    engine::DataFolderLock probe;
    return probe.Acquire(dataDir) != engine::DataFolderLock::Result::HELD;
  }

  // Binary mode keeps the bytes as they are on disk, which the comparison of damaged files relies
  // on. A file that cannot be opened reads as an empty string.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
};

// Besides plain values this covers three edges: a key whose type changes takes the type of its
// last set, an empty string is still a stored value, and a deleted key stays gone after the
// restart.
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
  // The comparison is exact on purpose: any rounding on the way to the disk and back would show
  // here.
  EXPECT_EQ(PlayerPrefs::GetFloat("RewardChance"), 0.35f);
  EXPECT_EQ(PlayerPrefs::GetString("OwnedCars"), "0|3|12");
  EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Zürich \xF0\x9F\x9A\x97");
  EXPECT_TRUE(PlayerPrefs::HasKey("emptyText"));
  // The fallback stands in for a missing value, not for an empty one, so "fallback" must not come
  // back.
  EXPECT_EQ(PlayerPrefs::GetString("emptyText", "fallback"), "");
  EXPECT_EQ(PlayerPrefs::GetString("overwritten"), "now a string");
  EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
  EXPECT_EQ(PlayerPrefs::GetInt("deleted", 42), 42);

  const std::vector<PreferenceStore::Entry> entries = PreferenceStore::Get().ReadAll();
  std::vector<std::string> keys;
  for (const auto& entry : entries) keys.push_back(entry.key);
  // ReadAll gives the keys in byte order, where capitals come before small letters: RewardChance
  // precedes emptyText.
  EXPECT_EQ(keys, (std::vector<std::string>{"API_ID", "OwnedCars", "RewardChance", "emptyText", "negative", "overwritten",
                                            "unicode"}));
}

// Reads do not convert between types: the string "7" is not the integer 7, and the integer 3 is
// not the float 3.0. Such a key still counts as present for HasKey.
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
  // Without a fallback argument an absent integer reads as 0.
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("int"));
  EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PreferenceStoreTest, ExtremeValuesAndOddKeysRoundTrip) {
  // Quotes and SQL inside a key must be stored as plain text; pasted unescaped into a statement,
  // this key would end the literal early.
  const std::string quoteKey = "it's \"quoted\"; DROP TABLE prefs; --";
  PlayerPrefs::SetInt(quoteKey, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
  // sign would have a wider type.
  PlayerPrefs::SetInt("min", -2147483647 - 1);
  // This lies below the smallest normal float, about 1.18e-38, so it would turn into 0 wherever
  // such tiny values are flushed.
  PlayerPrefs::SetFloat("tiny", 1.0e-38f);
  // The explicit lengths, 10 and 3, count the zero byte; without them the std::string constructor
  // would stop at it.
  PlayerPrefs::SetString(std::string("nul\0inside", 10), std::string("a\0b", 3));
  PlayerPrefs::Save();

  Restart();

  EXPECT_EQ(PlayerPrefs::GetInt(quoteKey), 2147483647);
  EXPECT_EQ(PlayerPrefs::GetInt("min"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-38f);
  EXPECT_EQ(PlayerPrefs::GetString(std::string("nul\0inside", 10)), std::string("a\0b", 3));
  // A key cut off at its zero byte would have been stored under this name.
  EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

// The keys another connection finds committed in the store file now.
std::vector<std::string> CommittedKeys(const std::string& path) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  // A separate connection does not see what the store's own connection has yet to commit, which is
  // what makes this a check of commits. The checks are EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &rows, nullptr), SQLITE_OK);
  while (sqlite3_step(rows) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
  // The statement goes first: sqlite3_close refuses to close a connection that still has an
  // unfinished statement.
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return keys;
}

// Transactions nest, and the end of the inner one must not commit by itself. The file is read
// through a second connection while the outer one is open and again after it has ended.
TEST_F(PreferenceStoreTest, ATransactionIsCommittedWholeWhenTheOutermostEnds) {
  PlayerPrefs::SetInt("API_ID", 30000);
  {
    PlayerPrefs::Transaction purchase;
    PlayerPrefs::SetInt("API_ID", 5000);
    {
      PlayerPrefs::Transaction inner;
      PlayerPrefs::SetString("OwnedCars", "1|5");
      // Hiscore was not set, so this deletion leaves no trace in the key lists below; it checks
      // that removing an absent key does no harm to the transaction.
      PlayerPrefs::DeleteKey("Hiscore");
    }
    EXPECT_EQ(CommittedKeys(StorePath()), std::vector<std::string>{"API_ID"}) << "nothing is committed before the outermost ends";
    EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 5000) << "the changes read back from memory";
    EXPECT_EQ(PlayerPrefs::GetString("OwnedCars"), "1|5");
    // ReadAll includes the pending changes: API_ID and OwnedCars, while the file still holds just
    // API_ID.
    EXPECT_EQ(PreferenceStore::Get().ReadAll().size(), 2u);
  }
  EXPECT_FALSE(PreferenceStore::Get().InTransaction());
  EXPECT_EQ(CommittedKeys(StorePath()), (std::vector<std::string>{"API_ID", "OwnedCars"}));
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 5000);
  EXPECT_EQ(PlayerPrefs::GetString("OwnedCars"), "1|5");
}

// Unwinding out of the block has to undo the changes in memory as well as on disk, so API_ID reads
// 30000 again and not 5000.
TEST_F(PreferenceStoreTest, ATransactionLeftByAnExceptionDropsEveryChangeAndSaysSo) {
  PlayerPrefs::SetInt("API_ID", 30000);
  // Throws away the lines logged so far, so that the single line expected below is the one about
  // the dropped changes.
  engine::Engine::TakeLogLines();
  try {
    PlayerPrefs::Transaction purchase;
    PlayerPrefs::SetInt("API_ID", 5000);
    PlayerPrefs::SetString("OwnedCars", "1|5");
    throw std::runtime_error("the purchase failed half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(PreferenceStore::Get().InTransaction());
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 30000);
  EXPECT_FALSE(PlayerPrefs::HasKey("OwnedCars"));
  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  // The 2 are the two sets inside the block; the set of 30000 before it was committed and is not
  // counted.
  EXPECT_NE(lines[0].find("2 changes of an operation that failed half-way are not saved"), std::string::npos) << lines[0];
  // A set after the failure must commit as usual, which shows that the store is not stuck in the
  // abandoned transaction.
  PlayerPrefs::SetInt("Hiscore", 3);
  Restart();
  EXPECT_EQ(CommittedKeys(StorePath()), (std::vector<std::string>{"API_ID", "Hiscore"}));
}

// With the store closed, even a key that is in the file reads as absent, and changes live in
// memory until the store is opened again.
TEST_F(PreferenceStoreTest, AClosedStoreKeepsChangesInMemoryOnlyAndLogsTheFirstOne) {
  PlayerPrefs::SetInt("kept", 1);
  PreferenceStore::Get().Close();
  engine::Engine::TakeLogLines();

  EXPECT_EQ(PlayerPrefs::GetInt("kept", -1), -1);
  EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
  // The return value says whether the change reached the disk; false does not mean it was dropped,
  // as the read of "lost" further down shows.
  EXPECT_FALSE(PreferenceStore::Get().Write("lost", 2));
  PlayerPrefs::SetString("lost too", "x");
  PlayerPrefs::DeleteKey("kept");
  PlayerPrefs::Save();
  EXPECT_EQ(StoreLines(engine::Engine::TakeLogLines()).size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("lost"), 2) << "the game goes on with what it set";
  // Three keys are waiting: "lost", "lost too" and the deletion of "kept". The call to Save adds
  // none.
  EXPECT_EQ(PreferenceStore::Get().GetUnsavedCount(), 3u);

  // Opening reads the file afresh and lets go of the changes made while closed, so "kept" is back
  // in spite of its deletion and "lost" is gone.
  PreferenceStore::Get().Open(dataDir);
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

// Runs SQL on the store file while the game does not have it open.
void Execute(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves this helper but not the test that called it, which carries on with the
  // file as it is.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

// A way a store file can be found damaged on start.
struct Damage {
  // Becomes part of the test's name, so it has to be unique in the list and made of letters and
  // digits.
  const char* name;
  // Runs while the engine is down. A function that opens the store itself, as ScribbleOverAPage
  // does, has to close it again before it returns.
  void (*apply)(const std::string& path);
};

// Truncating first leaves nothing of the old store, and the text does not begin with the header
// SQLite looks for.
void WriteGarbage(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "this is not a preference store, just some text the size of a header or a bit more\n";
}

// The result is a sound SQLite database that lacks the prefs table, so the trouble shows in its
// schema and not in its bytes.
void WriteForeignDatabase(const std::string& path) {
  // Without the removal sqlite3_open would open the old store, and the new table would just sit
  // next to prefs.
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
  // 400 values of 60 characters come to 24000 bytes before keys and overhead, so the entries
  // spread over several pages of 4096 bytes.
  for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("entry" + std::to_string(i), std::string(60, 'a' + i % 26));
  PreferenceStore::Get().Close();
  ASSERT_FALSE(fs::exists(path + "-wal"));  // closing folds the log into the file
  // Opening for both reading and writing keeps the rest of the file; an output stream alone would
  // truncate it.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  const std::string junk(4096, '\x5a');
  // Pages count from 1, so with 4096 bytes a page the second starts at offset 4096. The first
  // page, with the file header, stays whole and the file still looks like a database.
  file.seekp(4096);
  file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// The schema format number SQLite refuses ("unsupported file format").
void SetUnknownFormat(const std::string& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  // The format is a four-byte number at offset 44 with its high byte first, so offset 47 is the
  // low byte. SQLite knows formats 1 to 4, and this makes it 5.
  file.seekp(47);
  file.put('\x05');
}

// A write format newer than SQLite's (bytes 18 and 19): SQLite reads the file but will not write it.
void SetNewerWriteFormat(const std::string& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  // Just the write version in byte 18 changes; byte 19, the read version, keeps its value, which
  // is why the file can still be read.
  file.seekp(18);
  file.put('\x03');
}

// Two keys on a page swapped by their last letters: each row reads, but out of key order.
void SwapTwoKeys(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Closed before the same file is truncated and written again below.
  in.close();
  // Relies on the keys order10 to order29 that the damage test stores first; the checks below stop
  // the swap if either is missing.
  const std::size_t first = bytes.find("order10"), second = bytes.find("order11");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  // Index 6 is the last character of the seven in "order10". Swapping '0' and '1' puts order11
  // where order10 was and the other way round, while the file keeps its length.
  std::swap(bytes[first + 6], bytes[second + 6]);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A null value, which the table's own rule forbids, stored by taking the rule away for a moment.
void StoreANull(const std::string& path) {
  // Edits the table's definition as text in SQLite's schema table, which needs writable_schema.
  // Execute opens a new connection for each call, so the next statement already works by the
  // edited definition.
  const auto rule = [&path](const char* from, const char* to) {
    Execute(path, std::string("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, '") + from + "', '" + to +
                      "') WHERE name = 'prefs'");
  };
  rule("value NOT NULL", "value");
  Execute(path, "INSERT INTO prefs VALUES ('order99', NULL)");
  // The closing bracket in the pattern ties it to the column at the end of the definition. With
  // the rule back in place the schema looks as before, and the row alone is wrong.
  rule("value)", "value NOT NULL)");
}

// A file SQLite would take for a new, empty store.
void CutToFiftyBytes(const std::string& path) { fs::resize_file(path, 50); }
void CutToOneByte(const std::string& path) { fs::resize_file(path, 1); }
// With no bytes left, the copy kept at the last quit is what tells this from a new store; without
// a copy an empty file counts as a fresh start, as a later test checks.
void Empty(const std::string& path) { fs::resize_file(path, 0); }

// Joins the store helpers with GetParam, so the test body runs once for each Damage in the list
// below.
class DamagedStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

// Whatever the damage, the outcome has to be the same: one log line, the damaged bytes preserved,
// the entries back, and a store that takes new values and starts without complaint the next time.
TEST_P(DamagedStoreTest, IsMovedAsideInOneLogLineAndItsEntriesComeBack) {
  PlayerPrefs::SetInt("API_ID", 900);
  PlayerPrefs::SetString("OwnedCars", "1|5");
  for (int i = 10; i < 30; ++i) PlayerPrefs::SetInt("order" + std::to_string(i), i);
  // The shutdown closes the file and leaves the kept copy behind, from which entries come back
  // when the file no longer reads.
  engine::Engine::Shutdown();
  GetParam().apply(StorePath());
  // Read after the damage was done and before the engine starts, to prove that the file was moved
  // aside unchanged.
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
  // A minute of slack allows for a slow run between the move and this check.
  EXPECT_NEAR(std::stoll(suffix), static_cast<long long>(std::time(nullptr)), 60);

  // From the file where it still reads, otherwise from the copy kept when the game last quit.
  EXPECT_TRUE(PreferenceStore::Get().IsOpen());
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 900);
  EXPECT_EQ(PlayerPrefs::GetString("OwnedCars"), "1|5");
  // Changes a recovered value, so the next start shows that the fresh store was written to and
  // that the old value does not return from the copy.
  PlayerPrefs::SetInt("API_ID", 300);

  Restart();

  EXPECT_TRUE(StoreLines(engine::Engine::TakeLogLines()).empty());
  EXPECT_EQ(DamagedFiles().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 300);
}

// The last argument names each case after its Damage, so a failure reads as, for instance,
// CutToOneByte and not as a number.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest,
                         ::testing::Values(Damage{"NotADatabase", WriteGarbage},
                                           Damage{"ForeignDatabase", WriteForeignDatabase},
                                           Damage{"ScribbledPage", ScribbleOverAPage},
                                           Damage{"UnknownFormat", SetUnknownFormat},
                                           Damage{"NewerWriteFormat", SetNewerWriteFormat},
                                           Damage{"RowsOutOfOrder", SwapTwoKeys},
                                           Damage{"NullValue", StoreANull},
                                           Damage{"CutToFiftyBytes", CutToFiftyBytes},
                                           Damage{"CutToOneByte", CutToOneByte},
                                           Damage{"Empty", Empty}),
                         [](const auto& info) { return std::string(info.param.name); });

// The leaf pages of the entries table (page number and entry count, in key order) and the page size.
struct StoreLayout {
  std::vector<std::pair<int, int>> leaves;
  // Stays 0 if the query for the page size gives no row.
  int pageSize = 0;
};

// Asks SQLite itself where the entries lie, so the tests can damage a chosen page and know how
// many entries it held. It reads the dbstat table, which exists just in SQLite builds that enable
// it.
StoreLayout LayoutOf(const std::string& path) {
  StoreLayout layout;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  // On a leaf page the cell count is the number of entries, and sorting by path walks the tree
  // from left to right, which is key order.
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' ORDER BY path",
                               -1, &rows, nullptr),
            SQLITE_OK);
  while (sqlite3_step(rows) == SQLITE_ROW) layout.leaves.emplace_back(sqlite3_column_int(rows, 0), sqlite3_column_int(rows, 1));
  sqlite3_finalize(rows);
  EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &rows, nullptr), SQLITE_OK);
  if (sqlite3_step(rows) == SQLITE_ROW) layout.pageSize = sqlite3_column_int(rows, 0);
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return layout;
}

// The value follows from the number alone, so a check can work it out again without storing it:
// entry 27 is "value of entry 27" and forty times 'b'. The filler makes the entries fill several
// pages.
std::string EntryValue(int i) { return "value of entry " + std::to_string(i) + std::string(40, 'a' + i % 26); }

// A store of 400 entries and two values the game never writes, with a leaf page in the middle of
// the table overwritten; one entry was changed after the copy was kept, as in a game killed
// before it could quit.
class DamagedPageTest : public PreferenceStoreTest {
 protected:
  static constexpr int ENTRIES = 400;
  // Sorts first among the entries and so lies far from the middle page that is damaged; its newer
  // value has to survive in the file. The SQL in DamageAPage spells the key out, so both must
  // change together.
  static constexpr const char* CHANGED_KEY = "entry1000";

  // Returns how many entries the damaged page held.
  int DamageAPage() {
    // Counting from 1000 gives each number four digits, so the order of the keys as text is also
    // their order as numbers: entry1000 to entry1399.
    for (int i = 0; i < ENTRIES; ++i) PlayerPrefs::SetString("entry" + std::to_string(1000 + i), EntryValue(i));
    // The copy is kept here, before the SQL below, so it still holds the old value of entry1000.
    engine::Engine::Shutdown();
    // Two values the game never writes sort first, so they sit on the first page.
    Execute(StorePath(), "INSERT INTO prefs VALUES ('!blob', x'00ff'), ('!huge', 4294967301);"
                         "UPDATE prefs SET value = 'changed later' WHERE key = 'entry1000'");
    // Measured after the inserts, since these can move entries between pages.
    const StoreLayout layout = LayoutOf(StorePath());
    // With four leaves or more the middle one is at index 2 or beyond, clear of the first leaf
    // with the changed entry and the two foreign values.
    EXPECT_GE(layout.leaves.size(), 4u);
    const auto [damagedPage, lostEntries] = layout.leaves[layout.leaves.size() / 2];
    std::fstream file(StorePath(), std::ios::binary | std::ios::in | std::ios::out);
    const std::string junk(static_cast<std::size_t>(layout.pageSize), '\x5a');
    // Page n starts at (n - 1) times the page size: with 4096 bytes a page, page 5 starts at
    // 16384.
    file.seekp(static_cast<std::streamoff>(damagedPage - 1) * layout.pageSize);
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    return lostEntries;
  }

  // The entries that hold their value (the one changed later, its newer one).
  int RightEntries() const {
    int right = 0;
    for (const auto& entry : PreferenceStore::Get().ReadAll()) {
      // Turns "entry1007" into 7. A key of another shape, such as "!blob", would make std::stoi
      // throw, so the count also depends on the foreign values not being carried over.
      const int i = std::stoi(entry.key.substr(5)) - 1000;
      // A match adds 1. The comparison is between typed values, so an entry that came back with
      // the right text but as another type would not count.
      right += entry.value == PreferenceStore::Value(entry.key == CHANGED_KEY ? std::string("changed later") : EntryValue(i));
    }
    return right;
  }
};

TEST_F(DamagedPageTest, WithoutAKeptCopyEveryEntryOnTheOtherPagesIsKept) {
  const int lost = DamageAPage();
  // With the copy gone, the damaged file is the one source left, and the entries on the
  // overwritten page are lost for good.
  fs::remove(StorePath() + engine::KeptCopy::SUFFIX);

  StartEngine();

  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  // If the page held 50 entries, for example, 350 must come back.
  const int kept = ENTRIES - lost;
  EXPECT_NE(lines[0].find("was damaged"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("a fresh store with " + std::to_string(kept) + " entries: " + std::to_string(kept) + " read from it"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("no copy of it was kept"), std::string::npos) << lines[0];
  // These are the blob and the integer beyond the int range, which the store has no type for. The
  // entries on the overwritten page are not in this count.
  EXPECT_NE(lines[0].find("2 entries could not be read"), std::string::npos) << lines[0];
  EXPECT_EQ(DamagedFiles().size(), 1u);
  EXPECT_EQ(static_cast<int>(PreferenceStore::Get().ReadAll().size()), kept);
  EXPECT_EQ(RightEntries(), kept);

  // What was carried over is in the store itself, not only in memory.
  Restart();
  EXPECT_TRUE(StoreLines(engine::Engine::TakeLogLines()).empty());
  EXPECT_EQ(static_cast<int>(PreferenceStore::Get().ReadAll().size()), kept);
}

// Both sources are needed: the file gives what still reads, and the copy fills in the lost page.
// Where both have a key the file wins, as the value changed later shows.
TEST_F(DamagedPageTest, TheKeptCopyGivesBackTheDamagedPagesEntriesAndTheFileItsNewerOnes) {
  const int lost = DamageAPage();

  StartEngine();

  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("a fresh store with 400 entries: " + std::to_string(ENTRIES - lost) + " read from it"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find(" and " + std::to_string(lost) + " from the copy kept at "), std::string::npos) << lines[0];
  EXPECT_EQ(RightEntries(), ENTRIES);
  EXPECT_EQ(PlayerPrefs::GetString(CHANGED_KEY), "changed later");
}

TEST_F(PreferenceStoreTest, AStoreThatOnlyTheIntegrityCheckFindsFaultyIsMovedAsideWithItsEntries) {
  const int ENTRIES = 400;
  for (int i = 0; i < ENTRIES; ++i) PlayerPrefs::SetString("entry" + std::to_string(1000 + i), EntryValue(i));
  engine::Engine::Shutdown();
  fs::remove(StorePath() + engine::KeptCopy::SUFFIX);  // what comes back comes from the file
  // A leaf page claims five cells more than it holds: every entry still reads, but the page is
  // inconsistent, and the next write to it could spread the damage.
  const StoreLayout layout = LayoutOf(StorePath());
  ASSERT_GE(layout.leaves.size(), 4u);
  // The middle leaf in key order, so that it has neighbours on both sides.
  const int page = layout.leaves[layout.leaves.size() / 2].first;
  {
    std::fstream file(StorePath(), std::ios::binary | std::ios::in | std::ios::out);
    // A leaf page's cell count is a two-byte number at offset 3 of the page with its high byte
    // first, so offset 4 holds the low byte.
    const std::streamoff cellCountLowByte = static_cast<std::streamoff>(page - 1) * layout.pageSize + 4;
    file.seekg(cellCountLowByte);
    const int count = file.get();
    // Keeps count + 5 within one byte: 249 becomes 254. A larger sum could wrap and make the count
    // smaller.
    ASSERT_LT(count, 250);
    // Moves back after the read, and a file stream needs such a seek between reading and writing
    // anyway.
    file.seekp(cellCountLowByte);
    file.put(static_cast<char>(count + 5));
  }

  StartEngine();

  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("was damaged"), std::string::npos) << lines[0];
  EXPECT_EQ(DamagedFiles().size(), 1u);
  int right = 0;
  // Looks the entries up one by one by key, so it checks that lookups work in the fresh store and
  // not just a full listing.
  for (int i = 0; i < ENTRIES; ++i) right += PlayerPrefs::GetString("entry" + std::to_string(1000 + i)) == EntryValue(i);
  EXPECT_EQ(right, ENTRIES);
}

// The file is sound here; the extra column alone makes it unfit, and what comes over is the key
// and value of each row.
TEST_F(PreferenceStoreTest, AStoreOfAnotherLayoutIsMovedAsideWithItsEntriesCarriedOver) {
  engine::Engine::Shutdown();
  Execute(StorePath(), "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, note TEXT);"
                       "INSERT INTO prefs VALUES ('API_ID', 640, 'coins'), ('OwnedCars', '1|4', NULL)");
  StartEngine();
  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("unexpected prefs columns"), std::string::npos) << lines[0];
  EXPECT_EQ(DamagedFiles().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 640);
  EXPECT_EQ(PlayerPrefs::GetString("OwnedCars"), "1|4");
  PlayerPrefs::SetInt("API_ID", 700);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 700);
}

TEST_F(PreferenceStoreTest, AnEarlierDamagedFileIsNeverOverwritten) {
  engine::Engine::Shutdown();
  // Damaged files named for every second around now, as if the store was damaged again and again.
  const long long now = static_cast<long long>(std::time(nullptr));
  std::vector<fs::path> earlier;
  // Takes 33 names, from two seconds ago to 30 seconds ahead, so the move has to find a free name
  // even if the start takes a while.
  for (long long second = now - 2; second <= now + 30; ++second) {
    earlier.push_back(StorePath() + ".damaged-" + std::to_string(second));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine starts. Each file repeats its own second, which shows up an overwritten or swapped
    // file.
    std::ofstream(earlier.back()) << "earlier damage " << second;
  }
  WriteGarbage(StorePath());

  StartEngine();

  for (const fs::path& file : earlier) {
    EXPECT_EQ(ReadFile(file), "earlier damage " + file.filename().string().substr(std::string("prefs.db.damaged-").size()));
  }
  const std::vector<fs::path> damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), earlier.size() + 1);
  int garbage = 0;
  // Finds the new file by its content, because its name cannot be known in advance; exactly one
  // must hold the garbage.
  for (const fs::path& file : damaged) garbage += ReadFile(file).rfind("this is not a preference store", 0) == 0;
  EXPECT_EQ(garbage, 1);
  EXPECT_TRUE(PreferenceStore::Get().IsOpen());
}

TEST_F(PreferenceStoreTest, AnIntegerOutsideTheIntRangeReadsAsAbsent) {
  PlayerPrefs::SetInt("Hiscore", 12);
  engine::Engine::Shutdown();
  // 2^32 + 5 would read as 5 if it were cut to an int.
  Execute(StorePath(), "INSERT INTO prefs VALUES ('API_ID', 4294967301), ('below', -2147483649)");
  StartEngine();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID", 7), 7);
  // One below the smallest int, so the lower bound is checked as well as the upper.
  EXPECT_EQ(PlayerPrefs::GetInt("below", 7), 7);
  // HasKey and ReadAll must agree with GetInt, so a value that cannot be read does not count as
  // present either.
  EXPECT_FALSE(PlayerPrefs::HasKey("API_ID"));
  const std::vector<PreferenceStore::Entry> entries = PreferenceStore::Get().ReadAll();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "Hiscore");
}

// Every connection opened while it lives starts with the log synced only at checkpoints, as
// SQLite is built on some platforms (Android's builds do so).
class WeakSyncDefault {
 public:
  // SQLite takes a function without parameters here but calls it with the three that Weaken has,
  // hence the cast.
  WeakSyncDefault() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Weaken)); }
  // The registration holds for the whole process, so without this it would weaken the connections
  // of later tests too.
  ~WeakSyncDefault() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Weaken)); }

 private:
  // The result matters: anything but SQLITE_OK would make the opening of the connection fail.
  static int Weaken(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  }
};

class FaultyDiskTest : public PreferenceStoreTest {
 protected:
  // As a member it exists before SetUp runs and until TearDown has finished, so it covers the
  // engine's start and shutdown too.
  FaultyDisk disk;
};

TEST_F(FaultyDiskTest, EverySetIsSyncedToTheLogBeforeItReturnsWhateverSQLiteDefaultsTo) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's store keeps a rollback journal, not a write-ahead log";
#endif
  WeakSyncDefault weak;
  // The weaker default reaches connections opened from now on, so the store has to be opened again
  // to get it.
  Restart();
  // The start may sync the log as well, so just the difference counts: ten sets must add at least
  // ten syncs.
  const int before = disk.logSyncs;
  for (int i = 0; i < 10; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
  EXPECT_GE(disk.logSyncs - before, 10);
  // The store file says it runs on a write-ahead log (file format 2 at bytes 18 and 19).
  const std::string header = ReadFile(StorePath()).substr(0, 20);
  // Checked while the store is open, since closing it folds the log into the file and removes it.
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
  EXPECT_TRUE(fs::exists(StorePath() + "-wal"));
}

// When the disk has room again, and what brings the kept changes to it.
struct Recovery {
  const char* name;
  // Called once the disk has room again; whatever it does has to bring the waiting changes to the
  // file without a call to Save from the test.
  void (*save)(FaultyDiskTest&);
};

class FullDiskTest : public FaultyDiskTest, public ::testing::WithParamInterface<Recovery> {};

TEST_P(FullDiskTest, AFailedSetIsKeptInMemoryNoticedOnceAndSavedWhenThereIsRoomAgain) {
  PlayerPrefs::SetInt("API_ID", 250);
  engine::Engine::TakeLogLines();
  disk.full = true;

  EXPECT_FALSE(PreferenceStore::Get().Write("API_ID", 500));
  EXPECT_NE(PreferenceStore::Get().GetLastError().find("full"), std::string::npos) << PreferenceStore::Get().GetLastError();
  PlayerPrefs::SetInt("Hiscore", 40);
  PlayerPrefs::DeleteKey("API_ID");
  PlayerPrefs::SetInt("API_ID", 650);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 650);
  EXPECT_EQ(PlayerPrefs::GetInt("Hiscore"), 40);
  // The count is by key, not by change: API_ID was set, deleted and set again but counts once, and
  // Hiscore is the second.
  EXPECT_EQ(PreferenceStore::Get().GetUnsavedCount(), 2u);
  EXPECT_FALSE(PreferenceStore::Get().Flush());
  const std::vector<std::string> failures = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(failures.size(), 1u) << "one line for the whole failure, not one per save: " << ::testing::PrintToString(failures);
  EXPECT_NE(failures[0].find("kept in memory"), std::string::npos) << failures[0];

  // The player is told once, over the game.
  RunFrames(1);
  ASSERT_NE(engine::StoreNotice::Get().GetOverlay(), nullptr);
  EXPECT_EQ(SceneObject::Find(engine::StoreNotice::TEXT_NAME)->GetComponent<Text>()->GetText(),
            "Your progress could not be saved; the game keeps trying");
  // The division gives the frames the notice stays up; two more make up for the part cut off by
  // the conversion to int.
  RunFrames(static_cast<int>(engine::StoreNotice::SHOW_SECONDS / FRAME) + 2);
  EXPECT_EQ(engine::StoreNotice::Get().GetOverlay(), nullptr);

  // The room has to be there before the recovery runs, as the recovery is what tries to save
  // again.
  disk.full = false;
  GetParam().save(*this);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 650);
  EXPECT_EQ(PlayerPrefs::GetInt("Hiscore"), 40);
}

// Three moments that must save without being asked: the next set, the move to the background and
// the quit.
INSTANTIATE_TEST_SUITE_P(
    Recoveries, FullDiskTest,
    ::testing::Values(Recovery{"AtTheNextSet", [](FaultyDiskTest&) { EXPECT_TRUE(PreferenceStore::Get().Write("other", 1)); }},
                      Recovery{"GoingToTheBackground", [](FaultyDiskTest&) { engine::Engine::SetBackground(true); }},
                      Recovery{"Quitting", [](FaultyDiskTest&) { engine::Engine::Shutdown(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The changes of a transaction stay together through a failure: the file shows neither of them at
// first and both after the save.
TEST_F(FaultyDiskTest, ATransactionThatCannotBeSavedIsKeptWholeAndLaterSavedWhole) {
  PlayerPrefs::SetInt("API_ID", 30000);
  disk.full = true;
  {
    PlayerPrefs::Transaction purchase;
    PlayerPrefs::SetInt("API_ID", 5000);
    PlayerPrefs::SetString("OwnedCars", "1|5");
  }
  EXPECT_EQ(PreferenceStore::Get().GetUnsavedCount(), 2u);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 5000);
  disk.full = false;
  // Room alone changes nothing until something tries to save, so the file still has just its old
  // key. This check must come before the Save below.
  EXPECT_EQ(CommittedKeys(StorePath()), std::vector<std::string>{"API_ID"});
  PlayerPrefs::Save();
  EXPECT_EQ(PreferenceStore::Get().GetUnsavedCount(), 0u);
  EXPECT_EQ(CommittedKeys(StorePath()), (std::vector<std::string>{"API_ID", "OwnedCars"}));
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 5000);
}

TEST_F(FaultyDiskTest, ACarryOverTheDiskRefusesIsRolledBackAndLaterSavesCommit) {
  // The value contains the text the disk will refuse, so writing this entry to the fresh store
  // fails while other writes go through.
  PlayerPrefs::SetString("OwnedCars", "1|5 refused by the disk");
  PlayerPrefs::SetInt("Hiscore", 40);
  engine::Engine::Shutdown();
  WriteGarbage(StorePath());
  // Set after the shutdown, so that the first save and the kept copy are not refused themselves.
  disk.refusedText = "refused by the disk";

  StartEngine();

  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("the entries could not be written"), std::string::npos) << lines[0];
  EXPECT_TRUE(PreferenceStore::Get().Write("API_ID", 300));
  // Hiscore is missing although the disk did not refuse it, because the carry-over is undone as a
  // whole. Had its transaction stayed open, API_ID would not be visible here either.
  EXPECT_TRUE(CommittedKeys(StorePath()) == std::vector<std::string>{"API_ID"}) << "the store is out of the failed transaction";
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 300);
}

// The log and the notice follow different rules: a new failure after a successful save is logged
// again, but the player is not told a second time in the same run.
TEST_F(FaultyDiskTest, TheNoticeShowsOnceAStartWhileEachNewFailureIsLoggedAgain) {
  PlayerPrefs::SetInt("API_ID", 250);
  engine::Engine::TakeLogLines();
  for (int failure = 0; failure < 2; ++failure) {
    SCOPED_TRACE(failure == 0 ? "the first failure" : "a failure after the disk had room again");
    disk.full = true;
    EXPECT_FALSE(PreferenceStore::Get().Write("API_ID", 500 + failure));
    RunFrames(1);
    EXPECT_EQ(engine::StoreNotice::Get().GetOverlay() != nullptr, failure == 0);
    // Outlasts the notice, so that an overlay seen in the second round could not be left over from
    // the first.
    RunFrames(static_cast<int>(engine::StoreNotice::SHOW_SECONDS / FRAME) + 2);
    disk.full = false;
    // This successful write ends the failure, which makes the next one a new failure with a log
    // line of its own.
    EXPECT_TRUE(PreferenceStore::Get().Write("Hiscore", failure));
    const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Store: saving \"API_ID\" failed: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Store: the changes kept in memory are saved");
  }
  // The text can still be read after the overlay has gone.
  EXPECT_EQ(engine::StoreNotice::Get().GetText(), "Your progress could not be saved; the game keeps trying");
}

// Closing is the last chance to save. What the disk refuses then is given up, and the log says how
// much was lost.
TEST_F(FaultyDiskTest, ChangesStillUnsavedAtQuitAreLoggedAsLost) {
  PlayerPrefs::SetInt("API_ID", 250);
  disk.full = true;
  PlayerPrefs::SetInt("API_ID", 500);
  // Drops the line about the failed set, leaving just what Close logs.
  engine::Engine::TakeLogLines();
  PreferenceStore::Get().Close();
  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("1 changes could not be saved and are lost"), std::string::npos) << lines[0];
  // The room comes too late: Close has already let go of the 500, so the file's 250 is what the
  // restart finds.
  disk.full = false;
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 250);
}

TEST_F(PreferenceStoreTest, AFolderHeldByAnotherCopyOpensReadOnlyWithTheProgressShown) {
  PlayerPrefs::SetInt("API_ID", 1250);
  engine::DataFolderLock otherCopy;
  if (!HoldFolderAsAnotherCopy(otherCopy)) GTEST_SKIP() << "this file system keeps no file locks (WebAssembly under node)";

  StartEngine();
  EXPECT_NE(PreferenceStore::Get().GetReadOnlyReason().find("in use by another copy"), std::string::npos);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 1250);
  EXPECT_FALSE(PreferenceStore::Get().Write("API_ID", 1300));
  EXPECT_NE(PreferenceStore::Get().GetLastError().find("read-only"), std::string::npos);
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 1300) << "the session goes on with its own changes";
  RunFrames(1);
  EXPECT_EQ(engine::StoreNotice::Get().GetText(), "Progress cannot be saved: another copy of Swerve is using the save folder");

  // Once the other copy has gone, the next set takes the folder over and saves, with the change
  // kept before it.
  otherCopy.Release();
  engine::Engine::TakeLogLines();
  EXPECT_TRUE(PreferenceStore::Get().Write("Hiscore", 40));
  EXPECT_TRUE(PreferenceStore::Get().GetReadOnlyReason().empty());
  EXPECT_EQ(StoreLines(engine::Engine::TakeLogLines()),
            (std::vector<std::string>{"Store: the other copy of the game has let go of the data folder; this copy saves from now on",
                                      "Store: the changes kept in memory are saved"}));
  engine::DataFolderLock secondCopy;
  // A refused lock proves that the engine really holds the folder again and does not just write to
  // it.
  EXPECT_EQ(secondCopy.Acquire(dataDir), engine::DataFolderLock::Result::IN_USE);
  Restart();
  // The 1300 was refused while the folder was in use and is saved together with Hiscore by the
  // first set that succeeds.
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 1300);
  EXPECT_EQ(PlayerPrefs::GetInt("Hiscore"), 40);
}

TEST_F(PreferenceStoreTest, ALogLeftWithoutItsStoreGivesBackTheEntriesItHolds) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's store keeps a rollback journal, not a write-ahead log";
#endif
  // The game was killed with its last saves still in the log, and the store file then lost.
  PlayerPrefs::SetInt("API_ID", 700);
  // With API_ID this makes 51 entries, the number the log line below must give.
  for (int i = 0; i < 50; ++i) PlayerPrefs::SetString("entry" + std::to_string(i), std::string(80, 'e'));
  const std::string log = StorePath() + "-wal";
  // The log has to be copied while the engine runs, because a proper shutdown folds it into the
  // store file and removes it.
  fs::copy_file(log, dataDir + "/log");
  engine::Engine::Shutdown();
  fs::remove(StorePath());
  // Without the kept copy the log is the one place the entries can come from.
  fs::remove(StorePath() + engine::KeptCopy::SUFFIX);
  // The log goes back under the name that belongs to the store, which is where the start looks for
  // it.
  fs::rename(dataDir + "/log", log);

  StartEngine();

  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("was damaged (only its write-ahead log was found)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("51 entries: 51 read from it (51 of them page by page)"), std::string::npos) << lines[0];
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 700);
  EXPECT_EQ(PreferenceStore::Get().ReadAll().size(), 51u);
  EXPECT_TRUE(DamagedFiles().empty()) << "only the log was there to move aside";
}

TEST_F(PreferenceStoreTest, AStoreFileGoneWhileItsCopyIsKeptComesBackFromTheCopy) {
  PlayerPrefs::SetInt("API_ID", 700);
  engine::Engine::Shutdown();
  fs::remove(StorePath());
  StartEngine();
  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("was damaged (the file is missing)"), std::string::npos) << lines[0];
  // Nothing could be read from a missing file, so the line must credit 0 entries to it and 1 to
  // the copy.
  EXPECT_NE(lines[0].find("nothing of it was left to move aside and started a fresh store with 1 entries: 0 read from it (0 of them page by page) and 1 from the copy kept at "), std::string::npos) << lines[0];
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 700);
}

// An empty file without a copy gives no sign that there was progress to lose, so it is neither
// called damaged nor moved aside.
TEST_F(PreferenceStoreTest, AnEmptyFileWithNoKeptCopyIsAFreshStoreSaidInOneLine) {
  engine::Engine::Shutdown();
  fs::remove(StorePath());
  fs::remove(StorePath() + engine::KeptCopy::SUFFIX);
  std::ofstream(StorePath()).close();
  StartEngine();
  const std::vector<std::string> lines = StoreLines(engine::Engine::TakeLogLines());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Store: prefs.db is empty and no copy of it was kept; a fresh store is started");
  EXPECT_TRUE(DamagedFiles().empty());
  PlayerPrefs::SetInt("k", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

// A journal as the page keeps one: what it was told, and what it hands back at the next open.
class RecordingJournal : public engine::PreferenceJournal {
 public:
  void Record(const Change& change) override { recorded.push_back(change); }
  std::vector<Change> Unconfirmed() override { return unconfirmed; }

  std::vector<Change> recorded;
  // Handing the list out copies it and does not empty it, so an opening with this journal replays
  // it again until the test changes it.
  std::vector<Change> unconfirmed;
};

class JournalTest : public PreferenceStoreTest {
 protected:
  void SetUp() override {
    // The base class goes first, so the journal is attached after its setup and does not see what
    // that does.
    PreferenceStoreTest::SetUp();
    PreferenceStore::Get().SetJournal(&journal);
  }
  void TearDown() override {
    // The store is reached through a global Get and keeps a pointer to the journal, so it has to
    // be detached before the member is destroyed.
    PreferenceStore::Get().SetJournal(nullptr);
    PreferenceStoreTest::TearDown();
  }

  // Turns changes into short texts that compare and print easily. Strings stand in quotes, so the
  // integer 3 gives k=3 and the string "3" gives k='3'.
  static std::vector<std::string> Describe(const std::vector<engine::PreferenceJournal::Change>& changes) {
    std::vector<std::string> lines;
    for (const auto& change : changes) {
      std::string line = change.key + "=";
      // A change without a value stands for a deletion.
      if (!change.value) {
        line += "deleted";
      } else if (const int* number = std::get_if<int>(&*change.value)) {
        line += std::to_string(*number);
      } else if (const float* real = std::get_if<float>(&*change.value)) {
        // std::to_string prints six decimals, which is why 0.5 is expected as 0.500000.
        line += std::to_string(*real);
      } else {
        line += "'" + std::get<std::string>(*change.value) + "'";
      }
      lines.push_back(line);
    }
    return lines;
  }

  RecordingJournal journal;
};

TEST_F(JournalTest, EveryCommitIsRecordedAndAChangeThatIsNotCommittedIsNot) {
  PlayerPrefs::SetInt("API_ID", 1250);
  PlayerPrefs::SetFloat("RewardChance", 0.5f);
  PlayerPrefs::SetString("OwnedCars", "0|3");
  PlayerPrefs::DeleteKey("API_ID");
  EXPECT_EQ(Describe(journal.recorded),
            (std::vector<std::string>{"API_ID=1250", "RewardChance=0.500000", "OwnedCars='0|3'", "API_ID=deleted"}));

  // A store that cannot write keeps the change in memory: nothing is committed, nothing recorded.
  engine::DataFolderLock otherCopy;
  if (!HoldFolderAsAnotherCopy(otherCopy)) GTEST_SKIP() << "this file system keeps no file locks (WebAssembly under node)";
  StartEngine();
  // The helper has shut the engine down and started it again by now, so the list is emptied to
  // watch the refused write alone.
  journal.recorded.clear();
  EXPECT_FALSE(PreferenceStore::Get().Write("API_ID", 9));
  EXPECT_TRUE(journal.recorded.empty());
}

// The replay has to keep the journal's order, as API_ID appears twice and must end at 175 and not
// 150. An entry without a value removes the key, here Hiscore.
TEST_F(JournalTest, AnOpeningReplaysTheUnconfirmedChangesOverTheFileWithoutRecordingThemAgain) {
  PlayerPrefs::SetInt("API_ID", 100);
  PlayerPrefs::SetString("OwnedCars", "0");
  PlayerPrefs::SetInt("Hiscore", 7);
  // The folder's copy was taken before the last changes: the journal still has them, in order.
  journal.unconfirmed = {{"API_ID", 150}, {"OwnedCars", std::string("0|4")}, {"API_ID", 175}, {"Hiscore", std::nullopt}};
  // Forgets the three sets above, so anything recorded after this would come from the replay.
  journal.recorded.clear();
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 175);
  EXPECT_EQ(PlayerPrefs::GetString("OwnedCars"), "0|4");
  EXPECT_FALSE(PlayerPrefs::HasKey("Hiscore"));
  EXPECT_TRUE(journal.recorded.empty()) << "the journal holds them already";
  // The replayed changes are in the file itself: they survive an opening without the journal.
  PreferenceStore::Get().SetJournal(nullptr);
  // No journal is attached for this opening, so 175 can come from the file alone.
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("API_ID"), 175);
  // Later commits are recorded as usual.
  PreferenceStore::Get().SetJournal(&journal);
  // The journal still holds its unconfirmed list and replays it here; the replay goes unrecorded
  // again, so the set of 200 is the one change listed below.
  Restart();
  PlayerPrefs::SetInt("API_ID", 200);
  EXPECT_EQ(Describe(journal.recorded), (std::vector<std::string>{"API_ID=200"}));
}

}  // namespace
