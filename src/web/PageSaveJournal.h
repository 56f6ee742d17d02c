#pragma once
// The page's journal of the store's commits, in the browser's localStorage (written at once),
// through the page's script: `Module.swerveJournal` in src/web/page/swerve-page.js, which drops
// the records once IndexedDB holds the data folder with them.

#include <vector>

#include "engine/core/PreferenceJournal.h"

class PageSaveJournal : public engine::PreferenceJournal {
 public:
  void Record(const Change& change) override;
  // What the page's script still holds from earlier sessions; unreadable records are skipped.
  std::vector<Change> Unconfirmed() override;
};
