/*
 * Builds the table of cars in code on first use and answers the garage's questions about it. One
 * CarCatalogue, reached through Get, owns the cars in id order and keeps a second list of pointers
 * in garage order. Only ownership is stored in PlayerPrefs: it is read when the catalogue is built
 * or LoadOwnership is called, and written when a car is marked as owned. Each change of ownership
 * is followed by a new sort. ResetTable drops the catalogue, which ends the life of every CarData
 * pointer handed out before.
 */
#include "content/CarData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "content/WorldDifficulty.h"
#include "platform/PlayerPrefs.h"
#include "platform/StaticState.h"

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &CarData::ResetTable);

// Ids are handed out in creation order, starting at the default car.
int nextCarId = CarData::MIN_CAR_ID;

// Speed class of the car every player starts with: just above the easiest mode's top speed.
constexpr int DEFAULT_CAR_SPEED = 21;
// The purchasable car of each mode sits in this slot and has no win chance.
constexpr int PURCHASABLE_SLOT = 3;
// The mode cars of the two hardest modes skip the 0.15 chance of slot 2 and take the last one.
constexpr int FIRST_MODE_WITH_FOUR_SLOTS = 3;
constexpr int CAR_SLOTS = 5;
constexpr int CAR_SLOTS_HARD_MODES = 4;

// The shortest decimal that reads back as the same float, e.g. 1.5 -> "1.5".
// (fmt rather than std::to_chars: not every standard library has the floating-point overloads.)
std::string ShortestDecimal(float value) { return fmt::format("{}", value); }

// The garage's names of cars 1 to 30, in id order: family cars first, race machines last, as
// their models go.
constexpr std::array<std::string_view, 30> CAR_NAMES{
    "Little Blue",  "Minnow",        "Sandpiper",    "Cargo Mule",   "Yellowjack",  "Fernway",
    "Red Rooster",  "Nightridge",    "Gravel Hawk",  "Dune Hopper",  "Claret",      "Teal Lagoon",
    "Blacktop",     "Plum Flame",    "Flamingo",     "Blue Kestrel", "Silver Tourer", "Scarlet Wedge",
    "Tidebreaker",  "Goldrush",      "Magenta Fang", "Stardrift",    "Thunderhead", "Obsidian",
    "Lime Tyrant",  "Silver Baron",  "Skyburner",    "Glacier",      "Emerald Jet", "Polar Warden",
};

// Accepts the text only when all of it is a number: "7" gives 7, while "7x", " 7" and an empty
// text give nothing. A minus sign is read, so a caller has to check the range.
std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace

// Holds every car, owned or not, in both lists. The cars list owns them and stays in creation
// order, because Find computes positions from ids; only garageList, which borrows the pointers,
// may be sorted.
struct CarCatalogue {
  std::vector<std::unique_ptr<CarData>> cars;  // creation order: cars[id - 1]
  std::vector<CarData*> garageList;

  CarCatalogue() : cars(CarData::GenerateCatalogue(CarData::CatalogueTables{})) {
    for (auto& car : cars) garageList.push_back(car.get());
    // Must come before Sort, which compares ownership first.
    LoadOwnership();
    Sort();
  }

  // Only sets Owned and never clears it, so a caller that reloads has to reset the flags first.
  // Entries that are no number or no known id are skipped, and the next Store leaves them out.
  void LoadOwnership() {
    const std::string stored = PlayerPrefs::GetString(CarData::OWNED_CARS_KEY, "");
    std::string_view rest = stored;
    // The stored text does not change here, so this only skips an empty one; the loop ends at the
    // break after the last entry.
    while (!stored.empty()) {
      const auto cut = rest.find(CarData::ITEM_SEPARATOR);
      if (auto id = ParseWholeNumber(rest.substr(0, cut))) {
        if (CarData* car = Find(*id)) car->Owned = true;
      }
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
  }

  // Writes the ids in the garage order of the moment. That order carries no meaning, as loading
  // looks up each id by itself.
  void Store() const {
    std::string joined;
    for (const CarData* car : garageList) {
      if (!car->Owned) continue;
      if (!joined.empty()) joined += CarData::ITEM_SEPARATOR;
      joined += std::to_string(car->CarId);
    }
    PlayerPrefs::SetString(CarData::OWNED_CARS_KEY, joined);
  }

  // The stable sort leaves cars that compare equal in the order they already had, so the garage
  // does not shuffle them.
  void Sort() {
    std::stable_sort(garageList.begin(), garageList.end(),
                     [](const CarData* a, const CarData* b) { return a->CompareTo(*b) < 0; });
  }

  CarData* Find(int id) const {
    // With ids starting at 1, id 1 is cars[0] and the highest valid id equals the number of cars;
    // 0 and negative ids give null.
    if (id < CarData::MIN_CAR_ID || id > static_cast<int>(cars.size())) return nullptr;
    return cars[id - CarData::MIN_CAR_ID].get();
  }

  static std::unique_ptr<CarCatalogue>& Slot() {
    static std::unique_ptr<CarCatalogue> catalogue;
    return catalogue;
  }
  static CarCatalogue& Get() {
    auto& catalogue = Slot();
    // Building the cars can throw from Validate. The slot then stays empty and the next call tries
    // again.
    if (!catalogue) catalogue = std::make_unique<CarCatalogue>();
    return *catalogue;
  }

  // The cars won in one mode, and its purchasable car.
  static void AddCarRewards(std::vector<std::unique_ptr<CarData>>& out, const CarData::CatalogueTables& tables,
                            int difficultyIndex) {
    const WorldDifficulty& mode = WorldDifficulty::GetDifficulty(difficultyIndex);
    const int slots = difficultyIndex < FIRST_MODE_WITH_FOUR_SLOTS ? CAR_SLOTS : CAR_SLOTS_HARD_MODES;
    for (int slot = 0; slot < slots; ++slot) {
      const int speed = mode.MaxSpeed + tables.carSpeedsToAdd[slot];
      if (slot == PURCHASABLE_SLOT) {
        out.emplace_back(new CarData(speed, tables.carPrizesPerDifficulty[difficultyIndex]));
        continue;
      }
      const bool skipsSlotTwoChance = slot == 2 && difficultyIndex >= FIRST_MODE_WITH_FOUR_SLOTS;
      // In mode 3, slot 2 takes the chance at index 4 but still the speed at index 2. The chance
      // at index 3 is not read, since the purchasable slot has left the loop body by then.
      const float chance = tables.carWinChances[skipsSlotTwoChance ? CAR_SLOTS - 1 : slot];
      out.emplace_back(new CarData(speed, mode, chance));
    }
  }

  // One step faster than the mode's fastest car: won in the mode, or bought when cost > 0.
  static void AddEndBossCarReward(std::vector<std::unique_ptr<CarData>>& out, const CarData::CatalogueTables& tables,
                                  int difficultyIndex, int cost) {
    const WorldDifficulty& mode = WorldDifficulty::GetDifficulty(difficultyIndex);
    const int speed = mode.MaxSpeed + tables.carSpeedsToAdd.back() + 1;
    if (cost > 0) {
      out.emplace_back(new CarData(speed, cost));
    } else {
      out.emplace_back(new CarData(speed, mode, tables.endBossWinChance));
    }
  }

  static void AddPurchasableCarReward(std::vector<std::unique_ptr<CarData>>& out,
                                      const CarData::CatalogueTables& tables, int difficultyIndex, int cost,
                                      int extraSpeed) {
    // Counts from the same base as the end boss car, with extraSpeed in place of its 1. The calls
    // in GenerateCatalogue thus put the ELITE extras 1 and 2 above the mode's last slot, and the
    // LEGENDARY ones 1, 4 and 7.
    const WorldDifficulty& mode = WorldDifficulty::GetDifficulty(difficultyIndex);
    out.emplace_back(new CarData(mode.MaxSpeed + tables.carSpeedsToAdd.back() + extraSpeed, cost));
  }
};

// The order of these calls fixes the ids, and with them the names and the meaning of stored
// ownership. A car added anywhere but at the end would shift the ids after it, so players would
// own other cars than before.
std::vector<std::unique_ptr<CarData>> CarData::GenerateCatalogue(const CatalogueTables& tables) {
  constexpr int HARD = 2, ELITE = 3, LEGENDARY = 4;
  // Restarts the count for each catalogue, so that a rebuilt one gives the same cars the same ids.
  nextCarId = MIN_CAR_ID;
  std::vector<std::unique_ptr<CarData>> cars;
  cars.emplace_back(new CarData(DEFAULT_CAR_SPEED, 0));
  // With five modes this adds 3 * 5 + 2 * 4 = 23 cars; the default car and the six calls below
  // make it 30, as many as CAR_NAMES holds.
  for (int d = 0; d < WorldDifficulty::DIFFICULTIES_COUNT; ++d) CarCatalogue::AddCarRewards(cars, tables, d);
  CarCatalogue::AddEndBossCarReward(cars, tables, HARD, 0);
  CarCatalogue::AddEndBossCarReward(cars, tables, ELITE, 0);
  CarCatalogue::AddPurchasableCarReward(cars, tables, ELITE, 150000, 2);
  CarCatalogue::AddPurchasableCarReward(cars, tables, LEGENDARY, 400000, 4);
  CarCatalogue::AddPurchasableCarReward(cars, tables, LEGENDARY, 500000, 7);
  CarCatalogue::AddEndBossCarReward(cars, tables, LEGENDARY, 0);
  return cars;
}

// Owned is derived from CarId, so the class has to declare CarId first. Without a mode, as for the
// default and the bought cars, the chance is not checked.
CarData::CarData(int speed, int cost, const WorldDifficulty* mode, float chance)
    : CarId(nextCarId++), Speed(speed), Cost(cost), TrackMode(mode), PrizeChance(chance),
      Owned(CarId == DEFAULT_CAR_ID) {
  if (TrackMode) Validate();
}

void CarData::Validate() const {
  // Both ends are excluded, and the negated form also rejects a NaN, for which each comparison is
  // false.
  if (!(PrizeChance > 0.0f && PrizeChance < 1.0f)) {
    throw std::invalid_argument("The chance of winning a car has to be between 0 and 1, but it was '" +
                                ShortestDecimal(PrizeChance) + "' for car id '" + std::to_string(CarId) + "'.");
  }
  if (!TrackMode->CarCanPlayDifficulty(static_cast<float>(Speed))) {
    throw std::invalid_argument(
        "A car unlocked during a track mode needs to be able to play at least that mode. Car id: " +
        std::to_string(CarId) + ", Speed: " + std::to_string(Speed) +
        ", track mode max speed: " + std::to_string(TrackMode->MaxSpeed) + ".");
  }
}

// Ids beyond the name table still get a name: car 31 would be "Car 31".
std::string CarData::GetName() const {
  if (CarId >= MIN_CAR_ID && CarId < MIN_CAR_ID + static_cast<int>(CAR_NAMES.size())) {
    return std::string(CAR_NAMES[static_cast<std::size_t>(CarId - MIN_CAR_ID)]);
  }
  return "Car " + std::to_string(CarId);
}

const WorldDifficulty& CarData::GetSpeedClass() const {
  // Every car is faster than the easiest mode's opponents (the default car included).
  const WorldDifficulty* mode = WorldDifficulty::GetMaxDifficultyForSpeed(static_cast<float>(Speed));
  return mode ? *mode : WorldDifficulty::GetDifficulty(0);
}

// Owned cars come first, then the purchasable ones, then the rest, each group from slow to fast.
// An owned car of speed 50 thus stands before a purchasable one of 30, and that before a winnable
// one of 20. Among owned cars it does not matter how they were obtained.
int CarData::CompareTo(const CarData& other) const {
  if (Owned != other.Owned) return Owned ? -1 : 1;
  if (!Owned && IsPurchasable() != other.IsPurchasable()) return IsPurchasable() ? -1 : 1;
  if (Speed != other.Speed) return Speed < other.Speed ? -1 : 1;
  return 0;
}

int CarData::GetMaxCarId() {
  return static_cast<int>(CarCatalogue::Get().cars.size());
}

CarData* CarData::GetCarData(int carId) {
  return CarCatalogue::Get().Find(carId);
}

// Gives -1 for null or a car not in the list. An index holds only until the next sort, so it must
// be looked up again after MarkCarAsOwned or LoadOwnership.
int CarData::GetCarIndexInGarageList(const CarData* car) {
  const auto& list = CarCatalogue::Get().garageList;
  const auto found = std::find(list.begin(), list.end(), car);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

CarData* CarData::GetCarAtGarageListIndex(int index) {
  const auto& list = CarCatalogue::Get().garageList;
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index];
}

// This is the live list, not a copy: marking a car as owned reorders it, even under a caller that
// is looping over it.
const std::vector<CarData*>& CarData::GetGarageList() {
  return CarCatalogue::Get().garageList;
}

void CarData::MarkCarAsOwned(CarData& car) {
  CarCatalogue& catalogue = CarCatalogue::Get();
  // Set first, because both Store and Sort read it. The car must come from this catalogue, as
  // Store only writes the cars in its list.
  car.Owned = true;
  catalogue.Store();
  catalogue.Sort();
}

std::vector<CarData*> CarData::GetNonPurchasableCars() {
  std::vector<CarData*> result;
  for (CarData* car : CarCatalogue::Get().garageList) {
    if (car->Cost <= 0) result.push_back(car);
  }
  return result;
}

std::vector<CarData*> CarData::GetWinnableCars() {
  std::vector<CarData*> result;
  for (CarData* car : CarCatalogue::Get().garageList) {
    if (!car->Owned && car->Cost <= 0) result.push_back(car);
  }
  return result;
}

// Compares addresses, so the mode must be the table's own object and not a copy. Bought cars and
// the default car have no mode and never match.
std::vector<CarData*> CarData::GetUnlockableCarsInMode(const WorldDifficulty& mode) {
  std::vector<CarData*> result;
  for (CarData* car : CarCatalogue::Get().garageList) {
    if (car->TrackMode == &mode) result.push_back(car);
  }
  return result;
}

std::vector<CarData*> CarData::GetUnlockedCarsInMode(const WorldDifficulty& mode) {
  std::vector<CarData*> result;
  for (CarData* car : GetUnlockableCarsInMode(mode)) {
    if (car->Owned) result.push_back(car);
  }
  return result;
}

// A mode without cars counts as complete here, 0 being equal to 0, whereas
// GetPercentageOfModeFinished gives 0 for it.
bool CarData::UnlockedAllCarsForDifficulty(const WorldDifficulty& mode) {
  return GetUnlockableCarsInMode(mode).size() == GetUnlockedCarsInMode(mode).size();
}

float CarData::GetPercentageOfModeFinished(const WorldDifficulty& mode) {
  const auto modeCars = GetUnlockableCarsInMode(mode);
  if (modeCars.empty()) return 0.0f;
  // A share from 0 to 1, not a figure out of 100: one owned car of four gives 0.25.
  return (1.0f / static_cast<float>(modeCars.size())) * static_cast<float>(GetUnlockedCarsInMode(mode).size());
}

std::vector<CarData*> CarData::GetOwnedCarsWithSpeedsForMaxMode(const WorldDifficulty& maxMode) {
  std::vector<CarData*> result;
  for (CarData* car : CarCatalogue::Get().garageList) {
    // Counts a car only for the highest mode its speed allows, so a fast car is not listed for the
    // easier modes it could also play.
    if (car->Owned && WorldDifficulty::GetMaxDifficultyForSpeed(static_cast<float>(car->Speed)) == &maxMode) {
      result.push_back(car);
    }
  }
  return result;
}

void CarData::LoadOwnership() {
  CarCatalogue& catalogue = CarCatalogue::Get();
  // Clears what the stored text no longer names, since the load below only adds. The cars
  // themselves stay in place, so pointers to them remain valid.
  for (auto& car : catalogue.cars) car->Owned = car->CarId == DEFAULT_CAR_ID;
  catalogue.LoadOwnership();
  catalogue.Sort();
}

void CarData::ResetTable() {
  CarCatalogue::Slot().reset();
}
