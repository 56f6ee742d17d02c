/*
 * Keeps one selected ability for each kind in SETTING_NAMES and stores them together as a single
 * text of ids. A part's position in that text tells its kind, so reading and writing both follow
 * the order of selectedAbilities. Each selection made through SetSelectedAbility ends in Save,
 * which rewrites the whole text; Load fills the slots directly and writes nothing.
 */
#include "content/CarSettings.h"

#include <charconv>
#include <stdexcept>

#include "content/AnimationAbility.h"
#include "content/CameraEffectAbility.h"
#include "content/ParticleEffectAbility.h"
#include "content/VehicleAbility.h"
#include "platform/PlayerPrefs.h"

namespace {
// The stored id of an empty selection.
constexpr int NO_ABILITY = -1;
}  // namespace

// Null clears the selection, which is stored as well.
void CarSettings::AbilitySelection::SetAbility(VehicleAbility* newAbility) {
  ability = newAbility;
  settings->Save();
}

CarSettings::CarSettings() {
  selectedAbilities.reserve(VehicleAbility::SETTING_NAMES.size());
  for (std::string_view kind : VehicleAbility::SETTING_NAMES) selectedAbilities.emplace_back(*this, kind);
  Load();
}

void CarSettings::Load() {
  const std::string stored = PlayerPrefs::GetString(STORE_KEY, "");
  std::string_view rest = stored;
  for (AbilitySelection& selection : selectedAbilities) selection.ability = nullptr;
  for (AbilitySelection& selection : selectedAbilities) {
    // A default string_view has null data, while the empty part after a final separator does not.
    // This tells a text that has run out from a last part that is merely empty.
    if (rest.data() == nullptr) break;  // no part left for this kind
    const auto cut = rest.find(SEPARATOR);
    const std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);

    int id = NO_ABILITY;
    if (!part.empty()) {
      auto [at, error] = std::from_chars(part.data(), part.data() + part.size(), id);
      // The rest has already moved past this part, so an unreadable id costs only its own kind.
      if (error != std::errc() || at != part.data() + part.size()) continue;
    }
    if (id == NO_ABILITY) continue;
    VehicleAbility* ability = VehicleAbility::GetAbility(id);
    // A selection of the wrong kind (a hand-edited or damaged value) leaves the slot empty.
    // Whether it is still unlocked is not asked: a selection the player once made stays made.
    if (ability && ability->GetTypeKey() == selection.name) selection.ability = ability;
  }
}

// Empty selections are written as -1 to keep the later ones in position: ids 4, none and 9 become
// 4, -1 and 9 around the separators.
std::string CarSettings::ToStoredString() const {
  std::string joined;
  for (const AbilitySelection& selection : selectedAbilities) {
    if (!joined.empty()) joined += SEPARATOR;
    joined += std::to_string(selection.ability ? selection.ability->GetId() : NO_ABILITY);
  }
  return joined;
}

void CarSettings::Save() const {
  PlayerPrefs::SetString(STORE_KEY, ToStoredString());
}

void CarSettings::SetSelectedAbility(VehicleAbility& ability) {
  SetSelectedAbility(ability.GetTypeKey(), &ability);
}

// A null ability empties the slot of that kind. The kind is checked before anything changes, so a
// refused call leaves the selection and the stored text as they were.
void CarSettings::SetSelectedAbility(std::string_view typeKey, VehicleAbility* ability) {
  if (ability && ability->GetTypeKey() != typeKey) {
    throw std::invalid_argument("CarSettings: \"" + ability->GetName() + "\" is no ability of the kind \"" +
                                std::string(typeKey) + "\"");
  }
  SelectionOf(typeKey).SetAbility(ability);
}

CarSettings::AbilitySelection& CarSettings::SelectionOf(std::string_view typeKey) {
  for (AbilitySelection& selection : selectedAbilities) {
    if (selection.name == typeKey) return selection;
  }
  throw std::invalid_argument("CarSettings: no ability kind \"" + std::string(typeKey) + "\"");
}

const CarSettings::AbilitySelection* CarSettings::FindSelection(std::string_view typeKey) const {
  for (const AbilitySelection& selection : selectedAbilities) {
    if (selection.name == typeKey) return &selection;
  }
  return nullptr;
}

AnimationAbility* CarSettings::GetAnimation() const {
  // Relies on this kind being in SETTING_NAMES, for which the constructor made a slot. An empty
  // slot gives null, as dynamic_cast passes null through.
  return dynamic_cast<AnimationAbility*>(FindSelection(VehicleAbility::ANIMATION)->ability);
}

CameraEffectAbility* CarSettings::GetCameraEffect() const {
  return dynamic_cast<CameraEffectAbility*>(FindSelection(VehicleAbility::CAMERA_EFFECT)->ability);
}

ParticleEffectAbility* CarSettings::GetVehicleEffect() const {
  return dynamic_cast<ParticleEffectAbility*>(FindSelection(VehicleAbility::VEHICLE_EFFECT)->ability);
}

// Counts from 1, leaving 0 for no selection: the third ability of the kind gives 3. An unknown
// kind also gives 0.
int CarSettings::GetSelectedAbilityIndex(std::string_view typeKey) const {
  const AbilitySelection* selection = FindSelection(typeKey);
  if (!selection || !selection->ability) return 0;
  const auto abilities = VehicleAbility::GetAbilities(typeKey);
  for (size_t i = 0; i < abilities.size(); ++i) {
    if (abilities[i] == selection->ability) return static_cast<int>(i) + 1;
  }
  return 0;
}
