#pragma once
// The preference store on SQLite, behind PlayerPrefs. Every set is committed before it returns.
// A damaged store file is moved aside with a log line and the store starts empty.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  // The store's file inside the data folder.
  static constexpr const char* FILE_NAME = "prefs.db";

  static PreferenceStore& Get();

  // Opens (or creates) the store file in the folder. A file that is not a sound store is renamed
  // with a ".damaged-<time>" suffix, logged, and a fresh store is made.
  void Open(const std::string& dataDir);
  void Close();
  bool IsOpen() const;
  const std::string& GetPath() const;

  std::optional<Value> Read(std::string_view key) const;
  void Write(std::string_view key, const Value& value);
  void Delete(std::string_view key);
  // Every stored entry, by key.
  std::vector<Entry> ReadAll() const;
  // Flushes to disk (the background event).
  void Flush();

  ~PreferenceStore();

 private:
  enum class OpenResult { OPENED, DAMAGED, FAILED };

  PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  OpenResult OpenFile(std::string& problem);
  OpenResult CheckIntegrity(std::string& problem);
  OpenResult CheckSchema(std::string& problem);
  OpenResult SetDurability(std::string& problem);
  OpenResult PrepareStatements(std::string& problem);
  OpenResult Classify(int resultCode, std::string& problem) const;
  bool MoveDamagedFileAside(const std::string& problem);
  void CloseConnection();
  // Writes while the store is closed are dropped with one log line per opening.
  bool CheckWritable(std::string_view key);

  sqlite3* db = nullptr;
  sqlite3_stmt* selectStatement = nullptr;
  sqlite3_stmt* upsertStatement = nullptr;
  sqlite3_stmt* deleteStatement = nullptr;
  sqlite3_stmt* selectAllStatement = nullptr;
  std::string path;
  bool warnedClosed = false;
};

}  // namespace engine
