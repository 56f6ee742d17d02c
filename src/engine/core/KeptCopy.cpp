/*
 * Copies an open SQLite store into a file beside it, and reads the entries of that copy back. Make
 * builds the copy under a temporary name and renames it last, so a failure leaves the previous
 * copy in place; Read takes the entries through PageSalvage.
 */
#include "engine/core/KeptCopy.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/PageSalvage.h"

namespace engine {

namespace {

std::string TimeText(std::time_t time) {
  std::tm parts{};
  char text[32];
  if (!gmtime_r(&time, &parts) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts) == 0) return "an unknown time";
  return text;
}

}  // namespace

std::string KeptCopy::Make(sqlite3* store, const std::string& storePath) {
  namespace fs = std::filesystem;
  const std::string copy = storePath + SUFFIX;
  const std::string fresh = copy + "-new";
  std::error_code ignored;
  // An interrupted attempt may have left these behind.
  fs::remove(fresh, ignored);
  fs::remove(fresh + "-journal", ignored);
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(fresh.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", store, "main");
    if (!backup) {
      rc = sqlite3_errcode(target);
    } else {
      // -1 copies all pages in one step, which reports SQLITE_DONE on success; finish can still
      // fail.
      rc = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
  }
  // The message belongs to the connection, so it is read before the close.
  std::string problem = rc == SQLITE_OK ? "" : (target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
  sqlite3_close(target);
  if (problem.empty()) {
    std::error_code error;
    fs::rename(fresh, copy, error);
    if (error) problem = error.message();
  }
  if (!problem.empty()) fs::remove(fresh, ignored);
  return problem;
}

KeptCopy::Contents KeptCopy::Read(const std::string& storePath) {
  Contents contents;
  const std::string copy = storePath + SUFFIX;
  struct stat info {};
  // Without a copy, found stays false.
  if (::stat(copy.c_str(), &info) != 0) return contents;
  contents.found = true;
  contents.madeAt = TimeText(info.st_mtime);
  contents.entries = PageSalvage::Read(copy, "").entries;
  return contents;
}

}  // namespace engine
