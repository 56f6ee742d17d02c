#include "engine/core/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <climits>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/KeptCopy.h"
#include "engine/core/PageSalvage.h"
#include "engine/core/StoreNotice.h"
#include "platform/Log.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// In the browser the data folder is copied to IndexedDB file by file after each save, and fsync
// does nothing. With the rollback journal, each commit leaves one whole database file and deletes
// its journal, so every copy holds a complete store; a write-ahead log would keep the latest saves
// in a separate -wal file next to an -shm index that a copy can catch out of step with it.
constexpr const char* JOURNAL_MODE = "delete";
#else
// With the write-ahead log and a full sync at each commit, a set that returned survives a
// killed process and a power cut; a commit appends to the log instead of rewriting pages.
constexpr const char* JOURNAL_MODE = "wal";
#endif

// The value column has no declared type, so SQLite keeps the storage class it was given:
// INTEGER for ints, REAL for floats, TEXT for strings. That class is the entry's type.
constexpr const char* CREATE_SCHEMA =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
constexpr const char* SELECT_ONE = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* UPSERT =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_ONE = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* SELECT_ALL = "SELECT key, value FROM prefs ORDER BY key";
// A damaged store is read from both ends: a scan stops at the first damaged page in its way.
constexpr const char* SALVAGE_FORWARD = "SELECT key, value FROM prefs ORDER BY key";
constexpr const char* SALVAGE_BACKWARD = "SELECT key, value FROM prefs ORDER BY key DESC";

constexpr const char* NOTICE_UNSAVED = "Your progress could not be saved; the game keeps trying";
constexpr const char* NOTICE_READ_ONLY = "Progress cannot be saved: the save folder is read-only";
constexpr const char* NOTICE_IN_USE = "Progress cannot be saved: another copy of Swerve is using the save folder";
constexpr const char* IN_USE_REASON = "the data folder is in use by another copy of the game";
// SQLite's header; a shorter file is taken for a new store.
constexpr long HEADER_BYTES = 100;
// Another process holding the store (a second copy of the game) gets this long to let go.
constexpr int BUSY_TIMEOUT_MS = 2000;

std::optional<PreferenceStore::Value> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 stored = sqlite3_column_int64(statement, column);
      if (stored < INT_MIN || stored > INT_MAX) return std::nullopt;
      return std::optional<PreferenceStore::Value>(std::in_place, std::in_place_type<int>, static_cast<int>(stored));
    }
    case SQLITE_FLOAT:
      return std::optional<PreferenceStore::Value>(std::in_place, std::in_place_type<float>,
                                                  static_cast<float>(sqlite3_column_double(statement, column)));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      const int size = sqlite3_column_bytes(statement, column);
      return std::optional<PreferenceStore::Value>(std::in_place, std::in_place_type<std::string>, text ? text : "",
                                                  static_cast<std::size_t>(size));
    }
    default:
      // A blob or null was not written by the game: the entry is unreadable and skipped.
      return std::nullopt;
  }
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// A statement is reset and unbound when the guard goes, whatever path the caller takes.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement;
};

std::string DisplayKey(std::string_view key) { return "\"" + std::string(key) + "\""; }

// SQLite's report of a failed check on one line, without its heading, cut short when it is long.
std::string OneLine(std::string report) {
  constexpr std::size_t MOST = 160;
  constexpr std::string_view HEADING = "*** in database main ***\n";
  if (report.rfind(HEADING, 0) == 0) report.erase(0, HEADING.size());
  for (char& c : report) {
    if (c == '\n') c = ';';
  }
  return report.size() > MOST ? report.substr(0, MOST) + "..." : report;
}

// The store file as an SQLite address that reads it as it is, without its log's index.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      constexpr char HEX[] = "0123456789ABCDEF";
      uri += '%';
      uri += HEX[c >> 4];
      uri += HEX[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

PreferenceStore& PreferenceStore::Get() {
  static PreferenceStore store;
  return store;
}

PreferenceStore::~PreferenceStore() { CloseConnection(); }

void PreferenceStore::Open(const std::string& dataDir) {
  Close();
#ifdef SIGXFSZ
  // A file grown past the system's size limit is a write that fails (and is kept and noticed as
  // any failed save is), not a signal that ends the game.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    Log::Error("Store: cannot create the data folder " + dataDir + ": " + error.message());
    readOnlyReason = "the data folder cannot be created";
    return;
  }
  path = (std::filesystem::path(dataDir) / FILE_NAME).string();
  readOnlyReason = DecideAccess(dataDir);
  const bool readOnly = !readOnlyReason.empty();

  std::string problem = MissedDamage();
  OpenResult result = problem.empty() ? OpenFile(readOnly, problem) : OpenResult::DAMAGED;
  if (result == OpenResult::DAMAGED && !readOnly) result = Salvage(problem);
  if (result != OpenResult::OPENED) {
    Log::Error("Store: cannot open " + path + ": " + problem + (readOnly ? " (" + readOnlyReason + ")" : ""));
    CloseConnection();
  } else if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
    readOnlyReason = std::string(FILE_NAME) + " is read-only";
  }
  if (db && readOnlyReason.empty()) {
    if (journal) ReplayJournal();
    // The copy of a sound store, with what the journal gave back.
    KeepCopy();
  }
  if (!readOnlyReason.empty()) {
    Log::Warning("Store: " + readOnlyReason + "; progress is shown but changes are not saved");
    if (!folderInUse) {
      StoreNotice::Get().Request(NOTICE_READ_ONLY);
    } else {
      StoreNotice::Get().Request(NOTICE_IN_USE);
    }
  }
}

std::string PreferenceStore::DecideAccess(const std::string& dataDir) {
  folder = dataDir;
  folderInUse = folderLock.Acquire(dataDir) == DataFolderLock::Result::IN_USE;
  if (folderInUse) return IN_USE_REASON;
  // Writing needs the folder too: the log and its index are made next to the store file.
  if (::access(dataDir.c_str(), W_OK) != 0) return "the data folder is read-only";
  return {};
}

void PreferenceStore::Close() {
  // A transaction still open at the end is as good as ended: its changes are the game's last.
  for (auto& [key, change] : pending) unsaved.insert_or_assign(key, std::move(change));
  pending.clear();
  transactionDepth = 0;
  abandoned = false;
  if (!unsaved.empty()) TakeOverFreedFolder();
  if (!unsaved.empty() && db && readOnlyReason.empty()) RetryUnsaved();
  // With changes still unsaved the disk is failing: the copy would fail the same way.
  if (db && readOnlyReason.empty() && unsaved.empty()) KeepCopy();
  if (!unsaved.empty()) {
    Log::Error("Store: " + std::to_string(unsaved.size()) + " changes could not be saved and are lost" +
               (lastError.empty() ? "" : " (" + lastError + ")"));
  }
  unsaved.clear();
  lastError.clear();
  failing = false;
  CloseConnection();
  folderLock.Release();
  folderInUse = false;
  readOnlyReason.clear();
  path.clear();
}

bool PreferenceStore::IsOpen() const { return db != nullptr; }

const std::string& PreferenceStore::GetPath() const { return path; }

PreferenceStore::OpenResult PreferenceStore::Classify(int resultCode, std::string& problem) const {
  problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
  const int primary = resultCode & 0xff;
  // Only a file that SQLite itself finds unreadable is damaged; a locked, read-only or missing
  // one is left where it is, so that nothing the player has is moved aside by mistake.
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenResult::DAMAGED;
  return OpenResult::FAILED;
}

PreferenceStore::OpenResult PreferenceStore::OpenFile(bool readOnly, std::string& problem) {
  const OpenResult result = OpenConnection(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
  if (result == OpenResult::OPENED || !readOnly) return result;
  // Reading the log needs its index file, which a read-only folder without one cannot give. The
  // file is then read as it is: in such a folder nothing can change it.
  CloseConnection();
  return OpenConnection(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, problem);
}

PreferenceStore::OpenResult PreferenceStore::OpenConnection(const std::string& name, int flags, std::string& problem) {
  const int opened = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (opened != SQLITE_OK) return Classify(opened, problem);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  for (auto step : {&PreferenceStore::CheckIntegrity, &PreferenceStore::CheckSchema,
                    &PreferenceStore::SetDurability, &PreferenceStore::PrepareStatements}) {
    const OpenResult result = (this->*step)(problem);
    if (result != OpenResult::OPENED) return result;
  }
  return OpenResult::OPENED;
}

PreferenceStore::OpenResult PreferenceStore::CheckIntegrity(std::string& problem) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  // The first read of the file: a header SQLite refuses ("unsupported file format") fails it as
  // a plain error, and is damage too.
  if (rc != SQLITE_OK) {
    const OpenResult result = Classify(rc, problem);
    return (rc & 0xff) == SQLITE_ERROR ? OpenResult::DAMAGED : result;
  }
  std::string verdict;
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
    const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (verdict.empty()) verdict = line ? line : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return Classify(rc, problem);
  if (verdict != "ok") {
    problem = "integrity check failed: " + OneLine(verdict);
    return OpenResult::DAMAGED;
  }
  return OpenResult::OPENED;
}

PreferenceStore::OpenResult PreferenceStore::CheckSchema(std::string& problem) {
  sqlite3_stmt* objects = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &objects, nullptr);
  if (rc != SQLITE_OK) return Classify(rc, problem);
  rc = sqlite3_step(objects);
  const int objectCount = rc == SQLITE_ROW ? sqlite3_column_int(objects, 0) : -1;
  sqlite3_finalize(objects);
  if (objectCount < 0) return Classify(rc, problem);
  if (objectCount == 0) {
    rc = sqlite3_exec(db, CREATE_SCHEMA, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? OpenResult::OPENED : Classify(rc, problem);
  }

  // A database that is not ours (or an older layout) is treated like a damaged file.
  sqlite3_stmt* columns = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &columns, nullptr);
  if (rc != SQLITE_OK) return Classify(rc, problem);
  std::string layout;
  while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
    layout += std::string(name ? name : "") + (sqlite3_column_int(columns, 1) ? "*" : "") + " ";
  }
  sqlite3_finalize(columns);
  if (rc != SQLITE_DONE) return Classify(rc, problem);
  if (layout != "key* value ") {
    problem = layout.empty() ? "no prefs table" : "unexpected prefs columns: " + layout;
    return OpenResult::DAMAGED;
  }
  return OpenResult::OPENED;
}

PreferenceStore::OpenResult PreferenceStore::SetDurability(std::string& problem) {
  // A read-only store is never written, and asking for the log would be a write.
  if (sqlite3_db_readonly(db, "main") == 1) {
    // A file the game may write that SQLite still will not: its header names a newer format.
    if (readOnlyReason.empty() && ::access(path.c_str(), W_OK) == 0) {
      problem = "its header forbids writing to it";
      return OpenResult::DAMAGED;
    }
    return OpenResult::OPENED;
  }
  sqlite3_stmt* journal = nullptr;
  int rc = sqlite3_prepare_v2(db, (std::string("PRAGMA journal_mode = ") + JOURNAL_MODE).c_str(), -1, &journal, nullptr);
  if (rc != SQLITE_OK) return Classify(rc, problem);
  rc = sqlite3_step(journal);
  const auto* mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(journal, 0)) : nullptr;
  const std::string journalMode = mode ? mode : "";
  sqlite3_finalize(journal);
  if (rc != SQLITE_ROW) return Classify(rc, problem);
  if (journalMode != JOURNAL_MODE) {
    // Some file systems cannot share the log's index; the rollback journal is as durable, only slower.
    Log::Warning("Store: write-ahead log unavailable, using the " + journalMode + " journal");
  }
  rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? OpenResult::OPENED : Classify(rc, problem);
}

PreferenceStore::OpenResult PreferenceStore::PrepareStatements(std::string& problem) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&selectStatement, SELECT_ONE},
      {&upsertStatement, UPSERT},
      {&deleteStatement, DELETE_ONE},
      {&selectAllStatement, SELECT_ALL},
  };
  for (const auto& [statement, sql] : statements) {
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, problem);
  }
  return OpenResult::OPENED;
}

std::string PreferenceStore::MoveDamagedFileAside(const std::string& problem) {
  namespace fs = std::filesystem;
  std::string damaged = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code error;
  // An earlier damaged file of the same second is never overwritten.
  for (int attempt = 1; fs::exists(damaged, error) || fs::exists(damaged + "-wal", error); ++attempt) {
    damaged = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(attempt);
  }
  const bool hasFile = fs::exists(path, error);
  if (hasFile) fs::rename(path, damaged, error);
  if (error) {
    Log::Error("Store: " + path + " is damaged (" + problem + ") and cannot be moved aside: " + error.message());
    return {};
  }
  // The log holds the last commits of the damaged file: it goes with it (where SQLite would look
  // for it next to the moved file) so that it is never replayed into the fresh store. A log left
  // without its store goes aside alone.
  std::error_code ignored;
  const bool hasLog = fs::exists(path + "-wal", ignored);
  if (hasLog) fs::rename(path + "-wal", damaged + "-wal", ignored);
  fs::remove(path + "-shm", ignored);
  const std::string name = fs::path(damaged).filename().string();
  if (hasFile) return "moved it to " + name;
  return hasLog ? "moved its log to " + name + "-wal" : "nothing of it was left to move aside";
}

std::vector<PreferenceStore::Entry> PreferenceStore::SalvageEntries(int& unreadable, bool& partlyUnreadable) {
  std::map<std::string, Value, std::less<>> found;
  std::map<std::string, bool, std::less<>> skipped;
  unreadable = 0;
  partlyUnreadable = false;
  if (!db) return {};
  for (const char* scan : {SALVAGE_FORWARD, SALVAGE_BACKWARD}) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, scan, -1, &rows, nullptr) != SQLITE_OK) {
      sqlite3_finalize(rows);
      partlyUnreadable = true;
      continue;
    }
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
      if (!key) continue;
      std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
      std::optional<Value> value = ColumnValue(rows, 1);
      if (value) {
        found.insert_or_assign(std::move(name), std::move(*value));
      } else {
        skipped.insert_or_assign(std::move(name), true);
      }
    }
    if (rc != SQLITE_DONE) partlyUnreadable = true;
    sqlite3_finalize(rows);
  }
  unreadable = static_cast<int>(skipped.size());
  std::vector<Entry> entries;
  for (auto& [key, value] : found) entries.push_back({key, std::move(value)});
  return entries;
}

int PreferenceStore::CarryOver(const std::map<std::string, Value>& entries) {
  // One transaction: the fresh store holds all the salvaged entries or none of them.
  Changes changes;
  for (const auto& [key, value] : entries) changes.emplace(key, value);
  if (changes.empty() || !WriteTogether(changes)) return 0;
  return static_cast<int>(changes.size());
}

std::string PreferenceStore::MissedDamage() const {
  struct stat info {};
  const bool hasFile = ::stat(path.c_str(), &info) == 0;
  const bool hasCopy = ::access((path + KeptCopy::SUFFIX).c_str(), F_OK) == 0;
  if (!hasFile) {
    struct stat log {};
    if (::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0) return "only its write-ahead log was found";
    return hasCopy ? "the file is missing" : "";
  }
  // SQLite takes a file shorter than its header for a new, empty store.
  if (info.st_size >= HEADER_BYTES) return {};
  if (info.st_size == 0 && hasCopy) return "the file is empty";
  if (info.st_size > 0) return "the file is only " + std::to_string(info.st_size) + (info.st_size == 1 ? " byte" : " bytes") + " long";
  Log::Warning("Store: " + std::string(FILE_NAME) + " is empty and no copy of it was kept; a fresh store is started");
  return {};
}

PreferenceStore::OpenResult PreferenceStore::Salvage(std::string& problem) {
  int unreadable = 0;
  bool partlyUnreadable = false;
  Salvaged salvaged;
  // What SQLite still reads of the file, then every page of it that is still whole, then the
  // copy kept at the last clean point: each adds the entries the ones before could not read.
  for (Entry& entry : SalvageEntries(unreadable, partlyUnreadable)) salvaged.entries.emplace(entry.key, std::move(entry.value));
  salvaged.read = static_cast<int>(salvaged.entries.size());
  CloseConnection();
  const PageSalvage::Result pages = PageSalvage::Read(path, path + "-wal");
  for (const Entry& entry : pages.entries) salvaged.byPage += salvaged.entries.emplace(entry.key, entry.value).second;
  salvaged.read += salvaged.byPage;
  salvaged.unreadable = std::max(unreadable, pages.unreadable);
  const KeptCopy::Contents copy = KeptCopy::Read(path);
  for (const Entry& entry : copy.entries) salvaged.fromCopy += salvaged.entries.emplace(entry.key, entry.value).second;

  const std::string moved = MoveDamagedFileAside(problem);
  if (moved.empty()) return OpenResult::FAILED;
  std::string reopened;
  const OpenResult result = OpenFile(false, reopened);
  if (result != OpenResult::OPENED) {
    problem = reopened;
    return result;
  }
  const int carried = CarryOver(salvaged.entries);
  Log::Warning(DescribeSalvage(problem, moved, carried, salvaged, copy.found ? copy.madeAt : ""));
  return OpenResult::OPENED;
}

std::string PreferenceStore::DescribeSalvage(const std::string& problem, const std::string& moved, int carried, const Salvaged& salvaged,
                                             const std::string& copyMadeAt) const {
  std::string line = "Store: " + std::string(FILE_NAME) + " was damaged (" + problem + "); " + moved + " and started a fresh store with " +
                     std::to_string(carried) + " entries: " + std::to_string(salvaged.read) + " read from it (" +
                     std::to_string(salvaged.byPage) + " of them page by page)";
  line += copyMadeAt.empty() ? "; no copy of it was kept" : " and " + std::to_string(salvaged.fromCopy) + " from the copy kept at " + copyMadeAt;
  line += "; " + std::to_string(salvaged.unreadable) + " entries could not be read";
  if (carried < static_cast<int>(salvaged.entries.size())) line += "; the entries could not be written (" + lastError + ") and are lost";
  return line;
}

void PreferenceStore::KeepCopy() {
  // Folded into the file first, so that the copy is one file of the whole store.
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  const std::string problem = KeptCopy::Make(db, path);
  if (!problem.empty()) Log::Warning("Store: the copy kept of " + std::string(FILE_NAME) + " could not be made: " + problem);
}

void PreferenceStore::CloseConnection() {
  for (sqlite3_stmt** statement : {&selectStatement, &upsertStatement, &deleteStatement, &selectAllStatement}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

std::optional<PreferenceStore::Value> PreferenceStore::Read(std::string_view key) const {
  if (auto changed = pending.find(key); changed != pending.end()) return changed->second;
  if (auto kept = unsaved.find(key); kept != unsaved.end()) return kept->second;
  if (!db) return std::nullopt;
  StatementUse use(selectStatement);
  BindKey(selectStatement, key);
  const int rc = sqlite3_step(selectStatement);
  if (rc == SQLITE_ROW) return ColumnValue(selectStatement, 0);
  if (rc != SQLITE_DONE) Log::Error("Store: reading " + DisplayKey(key) + " failed: " + sqlite3_errmsg(db));
  return std::nullopt;
}

bool PreferenceStore::WriteThrough(std::string_view key, const Change& change) {
  sqlite3_stmt* statement = change ? upsertStatement : deleteStatement;
  StatementUse use(statement);
  BindKey(statement, key);
  if (!change) {
  } else if (const int* number = std::get_if<int>(&*change)) {
    sqlite3_bind_int64(statement, 2, *number);
  } else if (const float* real = std::get_if<float>(&*change)) {
    sqlite3_bind_double(statement, 2, static_cast<double>(*real));
  } else {
    const std::string& text = std::get<std::string>(*change);
    sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return sqlite3_step(statement) == SQLITE_DONE;
}

bool PreferenceStore::WriteTogether(const Changes& changes) {
  // IMMEDIATE takes the write lock first, so that another connection cannot make the commit fail
  // half-way; a single change needs no transaction of its own.
  const bool together = changes.size() > 1;
  bool written = !together || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto change = changes.begin(); written && change != changes.end(); ++change) {
    written = WriteThrough(change->first, change->second);
  }
  if (written && together) written = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!written) {
    lastError = sqlite3_errmsg(db);
    // A full disk or an I/O error may have rolled the transaction back already.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  commits += changes.size();
  if (journal && !replaying) {
    for (const auto& [key, change] : changes) journal->Record({key, change});
  }
  return true;
}

void PreferenceStore::ReplayJournal() {
  const std::vector<PreferenceJournal::Change> changes = journal->Unconfirmed();
  if (changes.empty()) return;
  // In one commit, as they may have been made (a purchase's coins and what they bought); the
  // later change of a key replaces the earlier.
  replaying = true;
  BeginTransaction();
  for (const PreferenceJournal::Change& change : changes) Save(change.key, change.value);
  const bool saved = CommitTransaction();
  replaying = false;
  Log::Info("Store: " + std::to_string(saved ? changes.size() : 0) + " of " + std::to_string(changes.size()) +
            " recorded changes that the saved folder may have lacked are saved again");
}

void PreferenceStore::Failed(std::string_view key, std::string error) {
  lastError = std::move(error);
  if (failing) return;
  failing = true;
  Log::Error("Store: saving " + DisplayKey(key) + " failed: " + lastError + "; it is kept in memory and saved later");
  if (readOnlyReason.empty()) StoreNotice::Get().Request(NOTICE_UNSAVED);
}

bool PreferenceStore::RetryUnsaved() {
  if (!db || !readOnlyReason.empty()) return unsaved.empty();
  if (unsaved.empty()) return true;
  if (!WriteTogether(unsaved)) return false;
  unsaved.clear();
  if (failing) Log::Info("Store: the changes kept in memory are saved");
  failing = false;
  return true;
}

bool PreferenceStore::TakeOverFreedFolder() {
  if (!folderInUse || folderLock.Acquire(folder) != DataFolderLock::Result::HELD) return false;
  CloseConnection();
  std::string problem;
  if (OpenFile(false, problem) != OpenResult::OPENED) {
    Log::Error("Store: the other copy of the game has let go of the data folder, but " + path + " cannot be opened for saving: " + problem);
    CloseConnection();
    folderLock.Release();
    OpenFile(true, problem);
    return false;
  }
  folderInUse = false;
  readOnlyReason.clear();
  Log::Info("Store: the other copy of the game has let go of the data folder; this copy saves from now on");
  return true;
}

bool PreferenceStore::Commit(Changes changes) {
  if (changes.empty()) return true;
  TakeOverFreedFolder();
  const std::string firstKey = changes.begin()->first;
  // The new changes replace kept ones of the same keys; the kept changes of other keys are
  // written with them, in the same transaction.
  for (auto& [key, change] : changes) unsaved.insert_or_assign(key, std::move(change));
  if (!readOnlyReason.empty()) {
    Failed(firstKey, "the store is read-only: " + readOnlyReason);
    return false;
  }
  if (!db) {
    Failed(firstKey, "the store is not open");
    return false;
  }
  if (!RetryUnsaved()) {
    Failed(firstKey, lastError);
    return false;
  }
  return true;
}

bool PreferenceStore::Save(std::string_view key, Change change) {
  if (transactionDepth > 0) {
    pending.insert_or_assign(std::string(key), std::move(change));
    return true;
  }
  Changes one;
  one.emplace(std::string(key), std::move(change));
  return Commit(std::move(one));
}

void PreferenceStore::BeginTransaction() { ++transactionDepth; }

bool PreferenceStore::CommitTransaction() {
  if (transactionDepth == 0) throw std::logic_error("PreferenceStore: CommitTransaction without BeginTransaction");
  if (--transactionDepth > 0) return true;
  Changes changes = std::move(pending);
  pending.clear();
  if (abandoned) {
    abandoned = false;
    Log::Error("Store: " + std::to_string(changes.size()) + " changes of an operation that failed half-way are not saved");
    return false;
  }
  return Commit(std::move(changes));
}

void PreferenceStore::AbandonTransaction() {
  abandoned = true;
  CommitTransaction();
}

bool PreferenceStore::Write(std::string_view key, const Value& value) { return Save(key, value); }

bool PreferenceStore::Delete(std::string_view key) { return Save(key, std::nullopt); }

std::vector<PreferenceStore::Entry> PreferenceStore::ReadAll() const {
  std::map<std::string, Value, std::less<>> entries;
  if (db) {
    StatementUse use(selectAllStatement);
    int rc;
    while ((rc = sqlite3_step(selectAllStatement)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAllStatement, 0));
      const int keySize = sqlite3_column_bytes(selectAllStatement, 0);
      std::optional<Value> value = ColumnValue(selectAllStatement, 1);
      if (key && value) entries.insert_or_assign(std::string(key, static_cast<std::size_t>(keySize)), std::move(*value));
    }
    if (rc != SQLITE_DONE) Log::Error(std::string("Store: reading the entries failed: ") + sqlite3_errmsg(db));
  }
  for (const Changes* changes : {&unsaved, &pending}) {
    for (const auto& [key, change] : *changes) {
      if (change) {
        entries.insert_or_assign(key, *change);
      } else {
        entries.erase(key);
      }
    }
  }
  std::vector<Entry> all;
  all.reserve(entries.size());
  for (auto& [key, value] : entries) all.push_back({key, std::move(value)});
  return all;
}

bool PreferenceStore::Flush() {
  TakeOverFreedFolder();
  if (!db) return unsaved.empty();
  // With changes still unsaved the disk is failing: the checkpoint would only fail the same way.
  if (!RetryUnsaved()) return false;
  if (!readOnlyReason.empty()) return true;
  // Every commit is already synced; folding the log into the file keeps it small while the game
  // sits in the background, where the system may end it.
  const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) Log::Error(std::string("Store: flushing failed: ") + sqlite3_errmsg(db));
  return true;
}

}  // namespace engine
