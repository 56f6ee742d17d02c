/*
 * Keeps one record per mode and replaces it only with a run that beats it; Offer compares through
 * Load, which also removes a bad record.
 */
#include "run/BestRuns.h"

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

std::string BestRuns::KeyOf(std::string_view modeKey) { return std::string(KEY_PREFIX) + std::string(modeKey); }

std::shared_ptr<const RunRecord> BestRuns::Load(std::string_view modeKey) {
  const std::string key = KeyOf(modeKey);
  if (!PlayerPrefs::HasKey(key)) return nullptr;
  std::string problem;
  try {
    auto record = std::make_shared<RunRecord>(RunRecord::FromJson(Json::parse(PlayerPrefs::GetString(key))));
    // A record stored under another mode's key parses well but must not serve as this mode's best.
    if (record->ModeKey() == modeKey) return record;
    problem = "it is a run of " + record->ModeKey();
  } catch (const Json::parse_error&) {
    problem = "it is not a record";
  } catch (const RunRecord::Invalid& invalid) {
    problem = invalid.what();
  }
  // Only this record goes; the ghost of the mode returns with the next run that ends.
  Log::Warning("Ghost: the best run kept as '" + key + "' is dropped: " + problem);
  PlayerPrefs::DeleteKey(key);
  return nullptr;
}

bool BestRuns::Offer(const RunRecord& run) {
  if (!run.CanBeBest()) return false;
  const std::shared_ptr<const RunRecord> best = Load(run.ModeKey());
  // With nothing kept, or a bad record just dropped by Load, the first eligible run is stored
  // without a comparison.
  if (best && !run.Beats(*best)) return false;
  PlayerPrefs::SetString(KeyOf(run.ModeKey()), run.ToJson().dump());
  return true;
}
