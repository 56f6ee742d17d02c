#include "content/GarageManager.h"

#include <string>

#include "content/CarData.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/StaticState.h"

CarData* GarageManager::selectedVehicle = nullptr;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &GarageManager::ResetSelectedVehicle);
}  // namespace

void GarageManager::LoadSelectedVehicle() {
  const int storedId = PlayerPrefs::GetInt(SELECTED_VEHICLE_KEY, CarData::DEFAULT_CAR_ID);
  selectedVehicle = CarData::GetCarData(storedId);
  if (!selectedVehicle) {
    Log::Warning("Store: " + std::string(SELECTED_VEHICLE_KEY) + " names no car (" + std::to_string(storedId) +
                 "); driving the default car");
    selectedVehicle = CarData::GetCarData(CarData::DEFAULT_CAR_ID);
  }
}

CarData& GarageManager::GetSelectedVehicle() {
  if (!selectedVehicle) LoadSelectedVehicle();
  return *selectedVehicle;
}

void GarageManager::SetSelectedVehicle(CarData& car) {
  PlayerPrefs::SetInt(SELECTED_VEHICLE_KEY, car.GetCarId());
  selectedVehicle = &car;
}

void GarageManager::ResetSelectedVehicle() {
  selectedVehicle = nullptr;
}
