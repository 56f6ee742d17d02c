#pragma once
// The garage screen's component. Its class part owns the car the player drives, stored under
// "selected_vehicle_id" (default car 1) and read by the run to load that car's model.

#include <string_view>

#include "platform/Component.h"

class CarData;

class GarageManager final : public ComponentOf<GarageManager> {
 public:
  static constexpr std::string_view SELECTED_VEHICLE_KEY = "selected_vehicle_id";

  // Reads the stored car id; an absent key or an id that names no car gives the default car.
  static void LoadSelectedVehicle();
  // The car the player drives (loaded from the store on first need).
  static CarData& GetSelectedVehicle();
  // Stores the car's id and makes it the selected vehicle.
  static void SetSelectedVehicle(CarData& car);
  // Forgets the loaded selection; the next use reads the store again.
  static void ResetSelectedVehicle();

 private:
  static CarData* selectedVehicle;
};
