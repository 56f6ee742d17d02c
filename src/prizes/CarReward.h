#pragma once
// Winning it makes the player own the car. The car belongs to the catalogue and is never copied.

#include "prizes/GarageReward.h"

class CarData;

class CarReward final : public GarageReward {
 public:
  explicit CarReward(CarData& carData) : carData(&carData) {}

  CarData& GetCarData() const { return *carData; }
  // "a vehicle": the car is not named before it is won.
  std::string GetDescription() const override;

 private:
  CarData* carData;
};
