#pragma once
// The garage screen's component. Its class part owns the car the player drives, stored under
// "selected_vehicle_id" (default car 1) and read by the run to load that car's model.
//
// The screen browses the car catalogue in garage order, shows each car's model under the car
// holder, selects an owned car, buys a purchasable one with coins (after the question) and
// chooses the vehicle abilities, one row per kind. The rows and the car are built again every
// time the screen is shown; Left and Right (a controller's d-pad) browse while it is in front.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Dropdown.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Transform.h"

class CarData;

// The scene settings of the garage screen.
struct GarageManagerSettings {
  // Parent of the shown car model; the model takes its layer.
  Ref<SceneObject> carHolder;
  // The images of the buttons that browse left and right; dimmed when no car lies that way.
  Ref<Image> leftButtonImage;
  Ref<Image> rightButtonImage;
  // "Select" or the purchase offer, on its text label child.
  Ref<Button> actionButton;
  // "Selected." or, for a race prize not won yet, "Locked: win it in races.".
  Ref<Text> infoText;
  // The car's name, and what sets it apart: its class, its speed and how it is had.
  Ref<Text> carNameText;
  Ref<Text> carDetailsText;
  // Shown over a car the player does not own.
  Ref<Image> lockedImage;
  // Receives one row per ability kind, made from abilityTemplate: a text label "_Title Text" and
  // an empty drop-down list "_Dropdown".
  Ref<Transform> abilityHolder;
  Ref<SceneObject> abilityTemplate;
  // What the screen needs from the folders built on this one: a new clone of a car's model (the
  // run's car loader) and the menus' back step.
  std::function<SceneObject&(int carId)> loadCar;
  std::function<void()> goBack;
};

class GarageManager final : public ComponentOf<GarageManager>, public GarageManagerSettings {
 public:
  static constexpr std::string_view SELECTED_VEHICLE_KEY = "selected_vehicle_id";
  static constexpr std::string_view SELECT_TEXT = "Select";
  static constexpr std::string_view SELECTED_TEXT = "Selected.";
  static constexpr std::string_view WON_IN_RACES_TEXT = "Locked: win it in races.";
  static constexpr std::string_view DEFAULT_ABILITY_TEXT = "Default";
  static constexpr std::string_view LOCKED_SUFFIX = " (LOCKED)";
  static constexpr std::string_view LOCKED_ABILITY_TEXT = "You need to win this ability in race mode before you can use it.";
  static constexpr std::string_view TITLE_TEXT_NAME = "_Title Text";
  static constexpr std::string_view DROPDOWN_NAME = "_Dropdown";
  // Alpha of a browse button with no car in its direction (it stays clickable).
  static constexpr float DIMMED_ALPHA = 0.4f;
  static constexpr Color PURCHASE_TEXT_COLOR = Color::Red();
  static constexpr Color OPTION_TEXT_COLOR = Color::White();

  using Settings = GarageManagerSettings;

  // Reads the stored car id; an absent key or an id that names no car gives the default car.
  static void LoadSelectedVehicle();
  // The car the player drives (loaded from the store on first need).
  static CarData& GetSelectedVehicle();
  // Stores the car's id and makes it the selected vehicle.
  static void SetSelectedVehicle(CarData& car);
  // Forgets the loaded selection; the next use reads the store again.
  static void ResetSelectedVehicle();

  // What sets a car apart: "Hard class · speed 57 · race prize", "... · 5,000 coins" for a car
  // for sale, "... · starter car" for the default car.
  static std::string CarDetails(const CarData& car);

  // "Purchase (5,000 coins)" and "Do you want to buy this vehicle for 5,000 coins?".
  static std::string PurchaseOffer(int cost);
  static std::string PurchaseQuestion(int cost);

  // The name of a kind's ability row: "_Camera Effect Row".
  static std::string RowName(std::string_view kind);

  // The garage screen being shown, or nullptr.
  static GarageManager* GetShown() { return shown; }

  // Shows the neighbouring car of the garage list (one position lower for left), if there is one.
  void MoveToNextCar(bool directionLeft);
  // Leaves the garage as the back key does.
  void OnDonePressed();

  // The car on display (nullptr before the screen was first shown).
  CarData* GetCurrentCar() const { return currentCar; }
  struct AbilityRow {
    std::string kind;
    Ref<Dropdown> dropdown;
  };
  // The rows of the last showing, in kind order.
  const std::vector<AbilityRow>& GetAbilityRows() const { return abilityRows; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Show(CarData& car);
  void ShowCarModel(const CarData& car);
  void ShowBrowseButtons(int index);
  void ShowCarOptions(CarData& car);
  void ShowActionButton(const std::string& text, Color color, std::function<void()> onPress);
  void ShowInfoText(std::string_view text);
  void BuyShownCar();
  void BuildAbilityRows();
  void OnAbilityPicked(const std::string& kind, Dropdown& row, int entry);

  static GarageManager* shown;
  static CarData* selectedVehicle;
  CarData* currentCar = nullptr;
  std::vector<AbilityRow> abilityRows;
};
