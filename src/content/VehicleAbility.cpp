/*
 * Keeps the fixed table of abilities and carries their unlock flags to and from one
 * comma-separated list of ids in the preferences. The lookups build the table on first use with
 * everything locked, and Load then sets the flags from the store. Load must run before the first
 * SetUnlocked, because saving rewrites the whole list from the flags in memory and would drop
 * unlocks not yet loaded.
 */
#include "content/VehicleAbility.h"

#include <charconv>
#include <memory>
#include <optional>

#include "content/AnimationAbility.h"
#include "content/CameraEffectAbility.h"
#include "content/ParticleEffectAbility.h"
#include "platform/PlayerPrefs.h"
#include "platform/StaticState.h"

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &VehicleAbility::ResetTable);
// Ids are handed out in creation order, so an ability's id is its table position.
int nextId = 0;
}  // namespace

struct AbilityTable {
  std::vector<std::unique_ptr<VehicleAbility>> abilities;

  AbilityTable() {
    // Without this restart a table rebuilt after ResetTable would number its abilities from 9, and
    // ids would no longer match the positions GetAbility uses.
    nextId = 0;
    // The row order fixes the stored ids, from 0 for Sideflip to 8 for Goldfire; inserting or
    // moving a row would change what players have unlocked.
    Add(new AnimationAbility("Sideflip", {"moveSideflipLeft", "moveSideflipRight"}, true));
    Add(new AnimationAbility("Hydraulics", {"hydraulics"}, false));
    Add(new CameraEffectAbility("Retro", true));
    Add(new ParticleEffectAbility("Elipse", 0));
    Add(new ParticleEffectAbility("Blue Stars", 1));
    Add(new ParticleEffectAbility("Purple Stars", 2));
    Add(new ParticleEffectAbility("Electroshoot", 3));
    Add(new ParticleEffectAbility("Flares", 4));
    Add(new ParticleEffectAbility("Goldfire", 5));
  }

  // Takes ownership of the pointer. Constructors such as ParticleEffectAbility's are private with
  // this struct as friend, so std::make_unique could not call them.
  void Add(VehicleAbility* ability) { abilities.emplace_back(ability); }

  static std::unique_ptr<AbilityTable>& Slot() {
    static std::unique_ptr<AbilityTable> table;
    return table;
  }
  static AbilityTable& Get() {
    auto& table = Slot();
    if (!table) table = std::make_unique<AbilityTable>();
    return *table;
  }
};

namespace {
// The whole text must be one number that fits an int: "3x" stops before the end, and " 3" fails
// because from_chars skips no spaces.
std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

VehicleAbility::VehicleAbility(std::string_view kind, std::string abilityName)
    : typeKey(kind), id(nextId++), name(std::move(abilityName)) {}

int VehicleAbility::GetAbilitiesCount() {
  return static_cast<int>(AbilityTable::Get().abilities.size());
}

VehicleAbility* VehicleAbility::GetAbility(int abilityId) {
  auto& abilities = AbilityTable::Get().abilities;
  if (abilityId < 0 || abilityId >= static_cast<int>(abilities.size())) return nullptr;
  return abilities[abilityId].get();
}

std::vector<VehicleAbility*> VehicleAbility::GetAbilities(std::string_view kind) {
  std::vector<VehicleAbility*> result;
  for (auto& ability : AbilityTable::Get().abilities) {
    if (ability->typeKey == kind) result.push_back(ability.get());
  }
  return result;
}

std::vector<VehicleAbility*> VehicleAbility::GetWinnableAbilities() {
  std::vector<VehicleAbility*> result;
  for (auto& ability : AbilityTable::Get().abilities) {
    if (!ability->unlocked) result.push_back(ability.get());
  }
  return result;
}

void VehicleAbility::Load() {
  const std::string stored = PlayerPrefs::GetString(UNLOCKED_ABILITIES_KEY, "");
  // Cleared before the early return, so a repeated Load also takes back unlocks the store no
  // longer lists.
  for (auto& ability : AbilityTable::Get().abilities) ability->unlocked = false;
  if (stored.empty()) return;
  std::string_view rest = stored;
  while (true) {
    const auto cut = rest.find(SEPARATOR);
    const std::string_view part = rest.substr(0, cut);
    // From "0,x,12" only ability 0 is unlocked: "x" does not parse, and GetAbility has nothing for
    // 12.
    if (auto parsed = ParseWholeNumber(part)) {
      if (VehicleAbility* ability = GetAbility(*parsed)) ability->unlocked = true;
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
}

// Destroys the abilities, so pointers obtained from the lookups must not be kept across this call.
void VehicleAbility::ResetTable() {
  AbilityTable::Slot().reset();
}

void VehicleAbility::SetUnlocked(bool value) {
  unlocked = value;
  Save();
}

void VehicleAbility::Save() {
  std::string joined;
  for (auto& ability : AbilityTable::Get().abilities) {
    if (!ability->unlocked) continue;
    if (!joined.empty()) joined += SEPARATOR;
    joined += std::to_string(ability->id);
  }
  PlayerPrefs::SetString(UNLOCKED_ABILITIES_KEY, joined);
}
