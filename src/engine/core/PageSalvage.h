#pragma once
// Reads the entries of a damaged store file page by page, without going through SQLite's tree:
// every page of the entries table that is still whole gives up its entries, whatever happened to
// the pages around it (cut off, overwritten) or to the header (a page size or format that SQLite
// refuses). The committed frames of the write-ahead log stand in for the pages they changed, as
// SQLite would read them; pages on the list of free pages are passed over, since what they hold
// was replaced.

#include <string>
#include <vector>

#include "engine/core/PreferenceStore.h"

namespace engine {

class PageSalvage {
 public:
  struct Result {
    // By key, each key once.
    std::vector<PreferenceStore::Entry> entries;
    // Entries whose key can be read but not their value (a blob, a null, an integer beyond an
    // int, a value running on into a missing page).
    int unreadable = 0;
    // Pages of the entries table read.
    int pages = 0;
  };

  // The store file and its write-ahead log; either may be missing or cut short.
  static Result Read(const std::string& storePath, const std::string& logPath);
};

}  // namespace engine
