/*
 * Reads a world's progress from the player preferences, writes it back as JSON and works out how
 * much of it is done. Loading accepts a record as a whole or falls back to the defaults, while the
 * setters change one field and save the full record at once. The progress figures take their
 * divisor from the World table, so they are for use after the table is built, not while a World is
 * loading.
 */
#include "content/WorldProgress.h"

#include <cmath>
#include <limits>
#include <optional>

#include "content/World.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

namespace {

// Reads a non-negative int member into target; false when it is present but not such a number.
bool ReadCount(const Json& record, const char* member, int& target) {
  auto found = record.find(member);
  // A missing member leaves the target at its default and counts as success, so a partial record
  // still loads.
  if (found == record.end()) return true;
  if (!found->is_number_integer()) return false;
  const auto value = found->get<long long>();
  // A value beyond the range of long long would not survive the conversion above, so unsigned
  // numbers are compared in their own type.
  if (found->is_number_unsigned() && found->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
  if (value < 0 || value > std::numeric_limits<int>::max()) return false;
  target = static_cast<int>(value);
  return true;
}

bool ReadFlag(const Json& record, const char* member, bool& target) {
  auto found = record.find(member);
  if (found == record.end()) return true;
  if (!found->is_boolean()) return false;
  target = found->get<bool>();
  return true;
}

}  // namespace

std::string WorldProgress::GetKey(int worldId) {
  return std::string(KEY_PREFIX) + std::to_string(worldId);
}

WorldProgress WorldProgress::LoadWorldProgress(int worldId) {
  const std::string key = GetKey(worldId);
  const std::string stored = PlayerPrefs::GetString(key, "");
  // Kept apart from loaded, which may be half filled when a later member turns out to be
  // unreadable.
  WorldProgress fresh(worldId);
  if (stored.empty()) return fresh;

  // With exceptions switched off, broken text gives a discarded value, which fails the is_object
  // test below.
  const Json record = Json::parse(stored, nullptr, false);
  WorldProgress loaded(worldId);
  int storedId = worldId;
  // The object test has to come first: find on another kind of JSON value returns end(), so a
  // stored array would pass as a record with all members missing.
  const bool readable = record.is_object() && ReadCount(record, "id", storedId) &&
                        ReadFlag(record, "unlockedWorld", loaded.unlockedWorld) &&
                        ReadCount(record, "rewardsUnlocked", loaded.rewardsUnlocked) &&
                        ReadCount(record, "hiscore", loaded.hiscore);
  if (!readable) {
    Log::Warning("Store: " + key + " is not a readable world progress record; the world starts afresh");
    return fresh;
  }
  // The id names the key the record is saved under: trusting a wrong one would make the next save
  // overwrite another world's progress.
  if (storedId != worldId) {
    Log::Warning("Store: " + key + " names world " + std::to_string(storedId) + "; kept as world " +
                 std::to_string(worldId));
  }
  return loaded;
}

std::string WorldProgress::ToJson() const {
  // The ordered type keeps the members in the order written here; the default nlohmann type would
  // sort them by name.
  nlohmann::ordered_json record;
  record["id"] = id;
  record["unlockedWorld"] = unlockedWorld;
  record["rewardsUnlocked"] = rewardsUnlocked;
  record["hiscore"] = hiscore;
  return record.dump();
}

void WorldProgress::SaveWorld() const {
  PlayerPrefs::SetString(GetKey(id), ToJson());
}

void WorldProgress::SetAndSaveUnlockedWorld(bool unlocked) {
  unlockedWorld = unlocked;
  SaveWorld();
}

void WorldProgress::IncrementAndSaveRewardsUnlocked() {
  // The limit is not checked here; a count above it is cut back by World::RepairProgress when the
  // table is next built.
  ++rewardsUnlocked;
  SaveWorld();
}

void WorldProgress::SetAndSaveHiscore(int newHiscore) {
  // Takes a lower score as well; comparing with the old best is up to the caller.
  hiscore = newHiscore;
  SaveWorld();
}

float WorldProgress::GetProgress() const {
  return static_cast<float>(rewardsUnlocked) / static_cast<float>(World::GetWorld(id).GetUnlockableRewards());
}

bool WorldProgress::Completed100Percent() const {
  // The exact comparison holds because dividing a float by an equal one gives exactly 1.
  return GetProgress() == 1.0f;
}

std::string WorldProgress::GetProgressPercentageString() const {
  // One of three rewards gives 33.3, shown as 34%; two give 67%.
  const auto percent = static_cast<int>(std::ceil(GetProgress() * 100.0f));
  return std::to_string(percent) + "%";
}
