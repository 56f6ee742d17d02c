// The stored lists of ids of any bytes: the owned cars ("OwnedCars", ids joined by "|") and the
// unlocked abilities ("UnlockedAbilities", joined by ","). Loading them never fails, and it marks
// exactly the ids that a plain reading of the list finds: whole decimal numbers that name a car
// or an ability, everything else skipped.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzGame.h"
#include "content/CarData.h"
#include "content/VehicleAbility.h"

namespace {

// The ids in the list as written by hand from the format, not from the game's parser.
std::set<long long> ReadIds(std::string_view list, char separator) {
  std::set<long long> ids;
  if (list.empty()) return ids;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = list.find(separator, begin);
    const std::string_view part = list.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    const bool negative = !part.empty() && part[0] == '-';
    const std::string_view digits = part.substr(negative ? 1 : 0);
    bool whole = !digits.empty();
    long long value = 0;  // held below 2^40 however many digits there are, so it cannot overflow
    for (char c : digits) {
      if (c < '0' || c > '9') whole = false;
      else value = std::min(value * 10 + (c - '0'), 1LL << 40);
    }
    if (negative) value = -value;
    if (whole && value >= INT32_MIN && value <= INT32_MAX) ids.insert(value);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return ids;
}

void CheckCars(std::string_view list) {
  CarData::ResetTable();
  fuzz::Store("OwnedCars", "");
  std::set<int> ownedByDefault;
  for (const CarData* car : CarData::GetGarageList()) {
    if (car->IsOwned()) ownedByDefault.insert(car->GetCarId());
  }
  CarData::ResetTable();
  fuzz::Store(CarData::OWNED_CARS_KEY, list);
  const std::set<long long> listed = ReadIds(list, CarData::ITEM_SEPARATOR);
  for (const CarData* car : CarData::GetGarageList()) {
    const bool expected = ownedByDefault.count(car->GetCarId()) > 0 || listed.count(car->GetCarId()) > 0;
    if (car->IsOwned() != expected) fuzz::Fail("a car's ownership differs from the list");
  }
}

void CheckAbilities(std::string_view list) {
  VehicleAbility::ResetTable();
  fuzz::Store(VehicleAbility::UNLOCKED_ABILITIES_KEY, list);
  VehicleAbility::Load();
  const std::set<long long> listed = ReadIds(list, VehicleAbility::SEPARATOR);
  for (int id = 0; id < VehicleAbility::GetAbilitiesCount(); ++id) {
    if (VehicleAbility::GetAbility(id)->IsUnlocked() != (listed.count(id) > 0)) fuzz::Fail("an ability's unlock differs from the list");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::StartQuietGame(), true);
  (void)ready;
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  CheckCars(list);
  CheckAbilities(list);
  return 0;
}
