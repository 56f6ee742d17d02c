#pragma once
// The thirty car models of the garage, the opponents and the player, built from boxes, tapered
// boxes, cylinders and spheres: from the default hatchback through vans, pickups and muscle cars
// to wedge supercars, prototypes, open wheelers and jet-like concepts for the fastest ids.
//
// Every model stands with its origin at the centre of its footprint on the road (y = 0 at the
// bottom of the wheels), faces +z, and is about 1.6 wide, up to 1.3 high and 3.2 to 4 long. It
// is one object "car_N" with three children, each one mesh: "Paint" (the car's own colour, a
// lit material of its own), "Trim" (glass, tyres, rims, stripes, wings: vertex colours under a
// shared lit material) and "Lights" (head and tail lights and neon: an unlit material, so they
// shine at night).

#include <string>

class CarModels {
 public:
  static constexpr int CAR_COUNT = 30;
  // Resource path of a car model: "Cars/car_" followed by the id.
  static std::string PathOf(int carId);
  // Registers the templates "Cars/car_1" to "Cars/car_30" (once per engine start; later calls
  // do nothing).
  static void RegisterCarModels();
};

// The registration the run and menu scene builders call.
void RegisterCarModels();
