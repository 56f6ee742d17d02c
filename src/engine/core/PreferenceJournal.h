#pragma once
// A second record of the preference store's commits, kept where the platform writes at once. The
// browser's page copies the data folder to IndexedDB some time after a commit, and a reload or a
// closed tab in between would lose it: the page records each commit in localStorage as well and
// drops the records once IndexedDB has the folder. The store replays what is still recorded when
// it opens.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PreferenceJournal {
 public:
  using Value = std::variant<int, float, std::string>;
  // A set, or a deletion when there is no value.
  struct Change {
    std::string key;
    std::optional<Value> value;
  };

  virtual ~PreferenceJournal() = default;
  // Called after each commit of the store.
  virtual void Record(const Change& change) = 0;
  // The recorded changes, oldest first, that the data folder may not hold yet.
  virtual std::vector<Change> Unconfirmed() = 0;
};

}  // namespace engine
