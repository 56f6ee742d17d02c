#pragma once
// The player's choice of vehicle abilities: at most one of each kind ("Default" when none).
// One object for the application (Global::GetCarSettings), stored under "CarSettings" as the
// selected ids in kind order, -1 for none, e.g. "1,2,8", and written again on every change.

#include <string>
#include <string_view>
#include <vector>

class AnimationAbility;
class CameraEffectAbility;
class ParticleEffectAbility;
class VehicleAbility;

class CarSettings {
 public:
  static constexpr std::string_view STORE_KEY = "CarSettings";
  static constexpr char SEPARATOR = ',';

  // The selection of one kind.
  class AbilitySelection {
   public:
    AbilitySelection(CarSettings& settings, std::string_view name) : settings(&settings), name(name) {}

    // Selects the ability (nullptr: the default) and stores the owning settings.
    void SetAbility(VehicleAbility* newAbility);
    VehicleAbility* GetAbility() const { return ability; }
    // The kind name, shown as the garage row's title.
    const std::string& GetName() const { return name; }

   private:
    friend class CarSettings;
    CarSettings* settings;
    std::string name;
    VehicleAbility* ability = nullptr;
  };

  // Three empty selections, then the stored ones (nothing is stored by loading).
  CarSettings();
  CarSettings(const CarSettings&) = delete;
  CarSettings& operator=(const CarSettings&) = delete;

  // Selects the ability for its own kind and stores.
  void SetSelectedAbility(VehicleAbility& ability);
  // Selects ability (nullptr: the default) for the kind and stores. A kind that does not exist,
  // or an ability of another kind, is a programming error.
  void SetSelectedAbility(std::string_view typeKey, VehicleAbility* ability);
  // One selection per kind, in the order of VehicleAbility::SETTING_NAMES.
  const std::vector<AbilitySelection>& GetSelectedAbilities() const { return selectedAbilities; }
  std::vector<AbilitySelection>& GetSelectedAbilities() { return selectedAbilities; }
  AnimationAbility* GetAnimation() const;
  CameraEffectAbility* GetCameraEffect() const;
  ParticleEffectAbility* GetVehicleEffect() const;
  // The garage list index of the kind: 0 for the default, else 1 + the ability's position among
  // the kind's abilities (0 when it is not among them).
  int GetSelectedAbilityIndex(std::string_view typeKey) const;
  // The stored form of the current selection, e.g. "-1,2,-1".
  std::string ToStoredString() const;
  void Save() const;
  // Reads the stored selection afresh (nothing is stored by loading). A selection of an ability
  // of another kind leaves its kind at the default; one no longer unlocked stays selected.
  void Load();

 private:
  AbilitySelection& SelectionOf(std::string_view typeKey);
  const AbilitySelection* FindSelection(std::string_view typeKey) const;

  std::vector<AbilitySelection> selectedAbilities;
};
