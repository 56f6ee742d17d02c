#pragma once
// The garage screen of the menu scene (GARAGE_SCREEN): the shown car turning on its stand in a
// picture with the browse buttons at its sides and the lock over a car the player does not own,
// the action button or the info text, the three ability rows, and "Done". The car's rig is shown
// and hidden with the screen.

class GarageManager;
class Transform;

class GarageScreen {
 public:
  // The layer of the garage car: only the garage picture's camera draws it.
  static constexpr int CAR_LAYER = 9;
  static constexpr const char* RIG_NAME = "_Garage Car Rig";
  static constexpr const char* CAR_HOLDER_NAME = "_Garage Car Holder";
  static constexpr const char* ABILITY_ROW_PATH = "Menus/Garage Ability Row";

  // Builds the (inactive) screen GARAGE_SCREEN under menusParent and the car's rig.
  static GarageManager& Build(Transform& menusParent);
};
