// Reading a store page by page: a sound store reads exactly as SQLite reads it, with its log or
// without; a damaged one gives every entry on its pages that are still whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PageSalvage.h"
#include "engine/core/PreferenceStore.h"
#include "platform/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::PageSalvage;
using engine::PreferenceStore;

namespace {

class PageSalvageTest : public EngineTest {
 protected:
  std::string StorePath() const { return (fs::path(dataDir) / PreferenceStore::FILE_NAME).string(); }

  // Entries of every kind the store holds: small and large ints, floats, short texts, empty
  // ones, and texts that run over several pages; some written twice and some deleted, so that the
  // file has free pages holding replaced values.
  static void WriteEntries() {
    for (int i = 0; i < 300; ++i) {
      const std::string key = "entry" + std::to_string(1000 + i);
      switch (i % 5) {
        case 0: PlayerPrefs::SetInt(key, i % 2 ? -i * 70001 : i); break;
        case 1: PlayerPrefs::SetFloat(key, static_cast<float>(i) / 7.0f); break;
        case 2: PlayerPrefs::SetString(key, std::string(static_cast<std::size_t>(i % 40), 'a' + i % 26)); break;
        case 3: PlayerPrefs::SetString(key, std::string(static_cast<std::size_t>(900 + 37 * i), 'A' + i % 26)); break;
        default: PlayerPrefs::SetInt(key, 2147483647 - i);
      }
    }
    PlayerPrefs::SetString("large", std::string(20000, 'L'));
    for (int i = 0; i < 300; i += 7) PlayerPrefs::SetString("entry" + std::to_string(1000 + i), "again " + std::to_string(i));
    for (int i = 3; i < 300; i += 11) PlayerPrefs::DeleteKey("entry" + std::to_string(1000 + i));
  }

  static std::vector<PreferenceStore::Entry> Sorted(std::vector<PreferenceStore::Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
  }
};

TEST_F(PageSalvageTest, ASoundStoreReadsAsSQLiteReadsItWithItsLogAndWithout) {
  WriteEntries();
  const std::vector<PreferenceStore::Entry> stored = PreferenceStore::Get().ReadAll();
  ASSERT_GT(stored.size(), 250u);
#ifndef __EMSCRIPTEN__  // the browser's store keeps a rollback journal, not a write-ahead log
  ASSERT_TRUE(fs::exists(StorePath() + "-wal"));
  EXPECT_EQ(Sorted(PageSalvage::Read(StorePath(), StorePath() + "-wal").entries), stored) << "the newest pages are in the log";
#endif
  engine::Engine::Shutdown();
  ASSERT_FALSE(fs::exists(StorePath() + "-wal"));
  const PageSalvage::Result read = PageSalvage::Read(StorePath(), "");
  EXPECT_EQ(Sorted(read.entries), stored);
  EXPECT_EQ(read.unreadable, 0);
  StartEngine();
}

// Runs SQL on a file of the store's layout outside the game.
void Execute(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
}

TEST_F(PageSalvageTest, FreePagesGiveBackNothingTheyStillHold) {
  // An SQLite that leaves freed pages as they were (as builds without secure deletion do): most
  // entries deleted and the rest written again leave pages on the list of free pages still
  // holding cells of deleted and replaced values.
  const std::string path = dataDir + "/free-pages.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  Execute(db, "PRAGMA secure_delete = OFF; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
  for (int i = 0; i < 300; ++i) {
    Execute(db, "INSERT INTO prefs VALUES ('entry" + std::to_string(1000 + i) + "', '" + std::string(200, 'a' + i % 26) + "')");
  }
  Execute(db, "DELETE FROM prefs WHERE CAST(substr(key, 6) AS INTEGER) % 10 != 0; UPDATE prefs SET value = 'written last'");
  sqlite3_stmt* freeList = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA freelist_count", -1, &freeList, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(freeList), SQLITE_ROW);
  EXPECT_GT(sqlite3_column_int(freeList, 0), 5);
  sqlite3_finalize(freeList);
  sqlite3_close(db);

  const PageSalvage::Result read = PageSalvage::Read(path, "");
  ASSERT_EQ(read.entries.size(), 30u);
  for (const auto& entry : read.entries) EXPECT_EQ(entry.value, PreferenceStore::Value(std::string("written last"))) << entry.key;
}

// The pages of the entries table: page number, entries on it, and whether it is a leaf.
struct TablePage {
  int number;
  int entries;
  bool leaf;
};

std::vector<TablePage> TablePages(const std::string& path) {
  std::vector<TablePage> pages;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno, ncell, pagetype FROM dbstat WHERE name = 'prefs' ORDER BY pageno", -1, &rows, nullptr),
            SQLITE_OK);
  while (sqlite3_step(rows) == SQLITE_ROW) {
    pages.push_back({sqlite3_column_int(rows, 0), sqlite3_column_int(rows, 1),
                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))) == "leaf"});
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return pages;
}

// SQLite's default page size, which the store keeps.
constexpr int STORE_PAGE_BYTES = 4096;

void Overwrite(const std::string& path, std::size_t at, const std::string& bytes) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(at));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A damage to a closed store of small entries, and the entries it takes away (those on the pages
// it destroys, worked out from the table's layout before the damage).
struct PageDamage {
  const char* name;
  int (*apply)(const std::string& path, const std::vector<TablePage>& pages);
};

const PageDamage PAGE_DAMAGES[] = {
    {"APageSizeSQLiteRefuses", [](const std::string& path, const std::vector<TablePage>&) {
       Overwrite(path, 16, "\x12\x34");
       return 0;
     }},
    {"TheFirstPageGone", [](const std::string& path, const std::vector<TablePage>&) {
       Overwrite(path, 0, std::string(STORE_PAGE_BYTES, '\0'));
       return 0;
     }},
    {"TheLastPageCutOff", [](const std::string& path, const std::vector<TablePage>& pages) {
       fs::resize_file(path, static_cast<std::uintmax_t>(pages.back().number - 1) * STORE_PAGE_BYTES);
       return pages.back().entries;
     }},
    {"TheTopOfTheTableOverwritten", [](const std::string& path, const std::vector<TablePage>& pages) {
       const TablePage& top = *std::find_if(pages.begin(), pages.end(), [](const TablePage& page) { return !page.leaf; });
       Overwrite(path, static_cast<std::size_t>(top.number - 1) * STORE_PAGE_BYTES, std::string(STORE_PAGE_BYTES, '\x5a'));
       return top.entries;
     }},
};

class PageDamageTest : public PageSalvageTest, public ::testing::WithParamInterface<PageDamage> {};

TEST_P(PageDamageTest, TakesOnlyTheEntriesOnTheDestroyedPages) {
  const int ENTRIES = 400;
  for (int i = 0; i < ENTRIES; ++i) PlayerPrefs::SetString("entry" + std::to_string(1000 + i), "value " + std::to_string(i) + std::string(50, 'v'));
  engine::Engine::Shutdown();
  const std::vector<TablePage> pages = TablePages(StorePath());
  ASSERT_GT(pages.size(), 4u);
  ASSERT_EQ(fs::file_size(StorePath()), static_cast<std::uintmax_t>(pages.back().number) * STORE_PAGE_BYTES);
  ASSERT_FALSE(std::all_of(pages.begin(), pages.end(), [](const TablePage& page) { return page.leaf; }));

  const int lost = GetParam().apply(StorePath(), pages);

  const PageSalvage::Result read = PageSalvage::Read(StorePath(), "");
  EXPECT_EQ(static_cast<int>(read.entries.size()), ENTRIES - lost);
  int right = 0;
  for (const auto& entry : read.entries) {
    const int i = std::stoi(entry.key.substr(5)) - 1000;
    right += entry.value == PreferenceStore::Value("value " + std::to_string(i) + std::string(50, 'v'));
  }
  EXPECT_EQ(right, ENTRIES - lost);
  StartEngine();
}

INSTANTIATE_TEST_SUITE_P(PageDamages, PageDamageTest, ::testing::ValuesIn(PAGE_DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
