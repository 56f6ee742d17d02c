#pragma once
// The nine cosmetic vehicle abilities of three kinds, won in races and chosen in the garage, and
// which of them the player has unlocked (stored under "UnlockedAbilities"). The table is built
// on first use; ResetTable drops it with the loaded unlocks.

#include <array>
#include <string>
#include <string_view>
#include <vector>

class VehicleAbility {
 public:
  static constexpr std::string_view ANIMATION = "Animation";
  static constexpr std::string_view CAMERA_EFFECT = "Camera Effect";
  static constexpr std::string_view VEHICLE_EFFECT = "Vehicle Effect";
  // The kinds in the order used everywhere: stored selection, garage rows.
  static constexpr std::array<std::string_view, 3> SETTING_NAMES{ANIMATION, CAMERA_EFFECT, VEHICLE_EFFECT};
  static constexpr std::string_view UNLOCKED_ABILITIES_KEY = "UnlockedAbilities";
  static constexpr char SEPARATOR = ',';

  virtual ~VehicleAbility() = default;
  VehicleAbility(const VehicleAbility&) = delete;
  VehicleAbility& operator=(const VehicleAbility&) = delete;

  static int GetAbilitiesCount();
  // The ability with this id (its table position), or nullptr when no ability has it.
  static VehicleAbility* GetAbility(int id);
  // The abilities of one kind in id order; empty for a name that is no kind.
  static std::vector<VehicleAbility*> GetAbilities(std::string_view typeKey);
  // The abilities not unlocked yet, in id order (rewards are drawn from it by index).
  static std::vector<VehicleAbility*> GetWinnableAbilities();
  // Reads the stored unlocks afresh; unreadable entries and unknown ids are skipped.
  static void Load();
  // Drops the table and its unlocks; the next use rebuilds it with nothing unlocked.
  static void ResetTable();

  bool IsUnlocked() const { return unlocked; }
  // Sets the flag and stores the whole unlock list at once.
  void SetUnlocked(bool value);
  const std::string& GetTypeKey() const { return typeKey; }
  int GetId() const { return id; }
  const std::string& GetName() const { return name; }

 protected:
  VehicleAbility(std::string_view typeKey, std::string name);

 private:
  friend struct AbilityTable;
  static void Save();

  std::string typeKey;
  int id;
  std::string name;
  bool unlocked = false;
};
