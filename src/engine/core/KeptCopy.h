#pragma once
// The copy of the last sound store kept beside it, made with SQLite's backup at clean points:
// each start that found the store sound, and quitting. A store found damaged later gets back from
// it the entries its damaged pages lost.

#include <string>
#include <vector>

#include "engine/core/PreferenceStore.h"

struct sqlite3;

namespace engine {

class KeptCopy {
 public:
  // The copy's file is the store's with this after it ("prefs.db.kept").
  static constexpr const char* SUFFIX = ".kept";

  struct Contents {
    bool found = false;
    std::vector<PreferenceStore::Entry> entries;
    // When the copy was made, as "2026-03-01 18:04 UTC".
    std::string madeAt;
  };

  // Copies the open store beside storePath, whole or not at all: the copy is made under another
  // name and renamed over the old one. Empty when made, otherwise why not.
  static std::string Make(sqlite3* store, const std::string& storePath);
  // The entries of the copy beside storePath (read page by page, so that a damaged copy still
  // gives what it can).
  static Contents Read(const std::string& storePath);
};

}  // namespace engine
