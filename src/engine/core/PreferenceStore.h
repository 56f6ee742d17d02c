#pragma once
// The preference store on SQLite, behind PlayerPrefs. Every set is committed before it returns,
// except inside a transaction, whose sets are committed together when it ends: all or none.
// A set that cannot be written (a full disk, a read-only folder) is kept in memory, read back from
// there, and tried again at the next set, at Flush and at Close, always with every other change
// kept, in one transaction; the player sees a notice once.
// A damaged store file is moved aside with a log line, and a fresh store gets every entry that
// can still be read from it (by SQLite, or page by page) and, for the rest, the entries of the
// copy kept at the last clean point (each start that found the store sound, and quitting). A file
// SQLite would take for a new store (cut shorter than its header, or gone with its log left) is
// damage too; only an empty file with no copy kept starts afresh, logged.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/DataFolderLock.h"
#include "engine/core/PreferenceJournal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  using Value = PreferenceJournal::Value;
  struct Entry {
    std::string key;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  // The store's file inside the data folder.
  static constexpr const char* FILE_NAME = "prefs.db";

  static PreferenceStore& Get();

  // Opens (or creates) the store file in the folder and takes the folder's lock. A file that is
  // not a sound store (one that SQLite refuses, or whose integrity check fails) is renamed with a
  // ".damaged-<time>" suffix and a fresh store is made with what could be salvaged (above), in one
  // log line with the counts. A folder that cannot be written, or that another copy of the game
  // holds, opens the store read-only (logged, with a notice).
  void Open(const std::string& dataDir);
  // Tries once more to write what is kept in memory (logging what is lost) and closes the store.
  void Close();
  bool IsOpen() const;
  const std::string& GetPath() const;
  // Why sets cannot be saved in this opening (read-only folder, folder in use), or empty. A store
  // opened read-only because another copy of the game held the folder takes it over at the next
  // set, Flush or Close after that copy has let go, and saves from then on, what it kept first.
  const std::string& GetReadOnlyReason() const { return readOnlyReason; }

  std::optional<Value> Read(std::string_view key) const;
  // True once the value is committed. False when it could not be written: it is then kept in
  // memory and tried again later, and GetLastError says why. Inside a transaction: true, and the
  // value is committed with the transaction.
  bool Write(std::string_view key, const Value& value);
  bool Delete(std::string_view key);
  // The sets and deletes from here to the matching CommitTransaction are committed as one (a
  // purchase: the coins and what they bought). Transactions nest; the outermost one commits.
  // Until then the changes are read back from memory, and a killed process loses them all.
  void BeginTransaction();
  // Ends a transaction; the outermost commits its changes, or keeps them in memory (as a failed
  // set is kept) and returns false.
  bool CommitTransaction();
  // Ends a transaction whose changes must not be kept (the game failed half-way through them):
  // when the outermost ends, all of them are dropped, logged.
  void AbandonTransaction();
  bool InTransaction() const { return transactionDepth > 0; }
  // Every entry, by key, with the changes kept in memory over the stored ones.
  std::vector<Entry> ReadAll() const;
  // Writes what is kept in memory, then folds the log into the file (the background event).
  // False when changes are still unsaved.
  bool Flush();
  // Sets and deletes committed to the file since the process started; a copy of the folder made
  // after the count was read holds them all (the browser's write-back to IndexedDB is made so).
  std::uint64_t GetCommitCount() const { return commits; }
  // The changes waiting in memory because they could not be written.
  std::size_t GetUnsavedCount() const { return unsaved.size(); }
  // Why the last write failed.
  const std::string& GetLastError() const { return lastError; }
  // Each commit from now on is recorded in the journal too, and each later Open that may write
  // replays the journal's unconfirmed changes first. The journal outlives the store's use of it.
  void SetJournal(PreferenceJournal* newJournal) { journal = newJournal; }

  ~PreferenceStore();

 private:
  enum class OpenResult { OPENED, DAMAGED, FAILED };

  PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A change that could not be written: a value, or a deletion when empty.
  using Change = std::optional<Value>;

  OpenResult OpenFile(bool readOnly, std::string& problem);
  OpenResult OpenConnection(const std::string& name, int flags, std::string& problem);
  OpenResult CheckIntegrity(std::string& problem);
  OpenResult CheckSchema(std::string& problem);
  OpenResult SetDurability(std::string& problem);
  OpenResult PrepareStatements(std::string& problem);
  OpenResult Classify(int resultCode, std::string& problem) const;
  // What was moved where ("moved it to prefs.db.damaged-<time>"), or empty when it could not be.
  std::string MoveDamagedFileAside(const std::string& problem);
  // The readable entries of a damaged store, and how many entries were unreadable.
  std::vector<Entry> SalvageEntries(int& unreadable, bool& partlyUnreadable);
  using Changes = std::map<std::string, Change, std::less<>>;

  // What a damaged store gave back, and from where.
  struct Salvaged {
    std::map<std::string, Value> entries;
    int read = 0;      // read from the damaged file
    int byPage = 0;    // of those, read only page by page
    int fromCopy = 0;  // from the kept copy
    int unreadable = 0;
  };

  // Damage that SQLite would not see: a file it takes for a new store though it is not one.
  std::string MissedDamage() const;
  // Moves the damaged file aside and opens a fresh store with what could be salvaged.
  OpenResult Salvage(std::string& problem);
  // The one log line of a salvage, with its counts.
  // copyMadeAt: when the kept copy was made, or empty when none was found.
  std::string DescribeSalvage(const std::string& problem, const std::string& moved, int carried, const Salvaged& salvaged,
                              const std::string& copyMadeAt) const;
  void KeepCopy();
  int CarryOver(const std::map<std::string, Value>& entries);
  void CloseConnection();
  std::string DecideAccess(const std::string& dataDir);
  // Takes the folder once the copy that held it has let go, and opens the store for writing.
  bool TakeOverFreedFolder();
  bool WriteThrough(std::string_view key, const Change& change);
  // Writes the changes in one transaction; false (with lastError, nothing written) on a failure.
  bool WriteTogether(const Changes& changes);
  // Writes every change kept in memory, in one transaction.
  bool RetryUnsaved();
  bool Save(std::string_view key, Change change);
  // Keeps the changes in memory (over older ones of the same keys) and writes all of them.
  bool Commit(Changes changes);
  void Failed(std::string_view key, std::string error);
  void ReplayJournal();

  sqlite3* db = nullptr;
  sqlite3_stmt* selectStatement = nullptr;
  sqlite3_stmt* upsertStatement = nullptr;
  sqlite3_stmt* deleteStatement = nullptr;
  sqlite3_stmt* selectAllStatement = nullptr;
  std::string path;
  std::string folder;
  DataFolderLock folderLock;
  bool folderInUse = false;  // another copy of the game held the folder when it was opened
  std::string readOnlyReason;
  Changes unsaved;
  // The changes of the open transaction, and how deeply it nests.
  Changes pending;
  int transactionDepth = 0;
  bool abandoned = false;
  std::string lastError;
  bool failing = false;  // the last write failed; logged once until one succeeds
  std::uint64_t commits = 0;
  PreferenceJournal* journal = nullptr;
  bool replaying = false;  // the journal's changes are already recorded there
};

}  // namespace engine
