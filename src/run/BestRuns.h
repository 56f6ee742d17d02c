#pragma once
// The best run of each mode (the main endless game, each world's endless run and each world's
// race), kept in the preference store as its record under "best_run_" and the mode
// ("best_run_main", "best_run_world_3_race"). A stored record is written whole in one set; one
// that cannot be read, or that was recorded for another replay version, is deleted with a log
// line and nothing else is touched.

#include <memory>
#include <string>
#include <string_view>

#include "run/RunRecord.h"

class BestRuns {
 public:
  static constexpr std::string_view KEY_PREFIX = "best_run_";

  static std::string KeyOf(std::string_view modeKey);
  // The stored best run of the mode (RunRecord::ModeKey), or nullptr when none is kept.
  static std::shared_ptr<const RunRecord> Load(std::string_view modeKey);
  // Keeps the run as the best of its mode when it may be one (RunRecord::CanBeBest) and beats
  // the one kept; true when it was stored.
  static bool Offer(const RunRecord& run);
};
