/*
 * Runs the garage screen and holds the application-wide choice of the car to drive. OnEnable
 * rebuilds the ability rows and then calls Show, the one path that puts a car on display;
 * browsing, selecting and buying all come back to it, so the model, the texts and the buttons
 * change together. The selected car is read from PlayerPrefs on first need and kept in a static
 * pointer, while the displayed car belongs to the screen and may be a different one. Payment goes
 * through CoinsManager::Buy and ability choices go to CarSettings, which store their own data.
 */
#include "content/GarageManager.h"

#include <string>

#include "content/CarData.h"
#include "content/CarSettings.h"
#include "content/CoinsManager.h"
#include "content/Global.h"
#include "content/Popups.h"
#include "content/VehicleAbility.h"
#include "content/WorldDifficulty.h"
#include "helpers/Misc.h"
#include "helpers/SceneExtensions.h"
#include "platform/Analytics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/StaticState.h"

GarageManager* GarageManager::shown = nullptr;
// nullptr means not loaded yet, not that no car is selected; GetSelectedVehicle fills it.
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
    // Only the pointer falls back: the stored id is left as it is until SetSelectedVehicle writes
    // a new one, so the next load warns again.
    selectedVehicle = CarData::GetCarData(CarData::DEFAULT_CAR_ID);
  } else if (!selectedVehicle->IsOwned()) {
    // Only an owned car can be driven: a stored choice of another is damage or a hand edit.
    Log::Warning("Store: " + std::string(SELECTED_VEHICLE_KEY) + " selects car " + std::to_string(storedId) +
                 ", which is not owned; driving the default car");
    selectedVehicle = CarData::GetCarData(CarData::DEFAULT_CAR_ID);
  }
}

CarData& GarageManager::GetSelectedVehicle() {
  // The fallback of LoadSelectedVehicle is the default car, so the catalogue must hold
  // DEFAULT_CAR_ID for the dereference below.
  if (!selectedVehicle) LoadSelectedVehicle();
  return *selectedVehicle;
}

// Ownership is not checked here. ShowCarOptions offers the selection for owned cars only; another
// car would be driven until the next load, which replaces it with the default.
void GarageManager::SetSelectedVehicle(CarData& car) {
  PlayerPrefs::SetInt(SELECTED_VEHICLE_KEY, car.GetCarId());
  selectedVehicle = &car;
}

void GarageManager::ResetSelectedVehicle() {
  selectedVehicle = nullptr;
  shown = nullptr;
}

std::string GarageManager::RowName(std::string_view kind) { return "_" + std::string(kind) + " Row"; }

std::string GarageManager::CarDetails(const CarData& car) {
  std::string details = car.GetSpeedClass().Name + " class \u00b7 speed " + std::to_string(car.GetSpeed()) + " \u00b7 ";
  // The order decides the wording: a car for sale shows its price whatever its id, and "race
  // prize" is what remains once sale and the default car are ruled out.
  if (car.IsPurchasable()) return details + Misc::FormatNumber(car.GetCost()) + " coins";
  if (car.GetCarId() == CarData::DEFAULT_CAR_ID) return details + "starter car";
  return details + "race prize";
}

std::string GarageManager::PurchaseOffer(int cost) { return "Purchase (" + Misc::FormatNumber(cost) + " coins)"; }

std::string GarageManager::PurchaseQuestion(int cost) {
  return "Do you want to buy this vehicle for " + Misc::FormatNumber(cost) + " coins?";
}

void GarageManager::OnEnable() {
  shown = this;
  BuildAbilityRows();
  Show(GetSelectedVehicle());
}

void GarageManager::OnDisable() {
  // Clears only its own entry, so a garage enabled before this one is disabled stays registered.
  if (shown == this) shown = nullptr;
}

void GarageManager::Update() {
  // The focus takes Left and Right whenever a control that navigates sideways holds it (a popup
  // or an open list over the garage), so these reach the garage only while it is in front.
  if (Input::GetKeyDown(KeyCode::LEFT)) MoveToNextCar(true);
  if (Input::GetKeyDown(KeyCode::RIGHT)) MoveToNextCar(false);
}

void GarageManager::MoveToNextCar(bool directionLeft) {
  if (!currentCar) return;
  // The position now: a purchase re-sorts the list while the screen is open.
  const int index = CarData::GetCarIndexInGarageList(currentCar);
  // Relies on the lookup giving nullptr beyond either end, where the car on display simply stays.
  // From position 3, left asks for 2 and right for 4.
  if (CarData* next = CarData::GetCarAtGarageListIndex(index + (directionLeft ? -1 : 1))) Show(*next);
}

void GarageManager::OnDonePressed() {
  if (goBack) goBack();
}

// Puts the car on display without selecting it. currentCar is set first because browsing and
// BuyShownCar work from it.
void GarageManager::Show(CarData& car) {
  currentCar = &car;
  if (Text* name = carNameText.Get()) name->SetText(car.GetName());
  if (Text* details = carDetailsText.Get()) details->SetText(CarDetails(car));
  ShowCarModel(car);
  ShowBrowseButtons(CarData::GetCarIndexInGarageList(&car));
  ShowCarOptions(car);
}

void GarageManager::ShowCarModel(const CarData& car) {
  SceneObject* holder = carHolder.Get();
  if (!holder) {
    Log::Warning("Garage: no car holder to show car " + std::to_string(car.GetCarId()) + " on");
    return;
  }
  // The former model goes before the loader is checked, so without a loader the holder is left
  // empty instead of showing a car that no longer matches the name.
  SceneExtensions::DestroyChildren(*holder);
  if (!loadCar) {
    Log::Warning("Garage: no car loader to show car " + std::to_string(car.GetCarId()));
    return;
  }
  SceneObject& model = loadCar(car.GetCarId());
  model.GetTransform().SetParent(&holder->GetTransform());
  // The camera that draws the holder draws its layer.
  model.SetLayerRecursively(holder->GetLayer());
}

void GarageManager::ShowBrowseButtons(int index) {
  const auto dim = [](Image* image, bool carThatWay) {
    if (image) SceneExtensions::SetAlpha(*image, carThatWay ? 1.0f : DIMMED_ALPHA);
  };
  dim(leftButtonImage.Get(), CarData::GetCarAtGarageListIndex(index - 1) != nullptr);
  dim(rightButtonImage.Get(), CarData::GetCarAtGarageListIndex(index + 1) != nullptr);
}

void GarageManager::ShowCarOptions(CarData& car) {
  // Both the button and the text are hidden first, and each branch below brings back one of them
  // at most, so nothing of the previously shown car remains.
  if (Button* action = actionButton.Get()) action->GetSceneObject().SetActive(false);
  if (Text* info = infoText.Get()) info->GetSceneObject().SetActive(false);
  if (Image* locked = lockedImage.Get()) locked->GetSceneObject().SetActive(!car.IsOwned());

  if (car.IsOwned()) {
    // Compared by address: the car must be the catalogue's own object, not a copy, to be
    // recognised as the selected one.
    if (&car == &GetSelectedVehicle()) {
      ShowInfoText(SELECTED_TEXT);
      return;
    }
    // Showing the car again after the selection replaces the button with the "Selected." text.
    ShowActionButton(std::string(SELECT_TEXT), OPTION_TEXT_COLOR, [this, &car] {
      SetSelectedVehicle(car);
      Show(car);
    });
  } else if (car.IsPurchasable()) {
    ShowActionButton(PurchaseOffer(car.GetCost()), PURCHASE_TEXT_COLOR, [this] { BuyShownCar(); });
  } else {
    ShowInfoText(WON_IN_RACES_TEXT);
  }
}

void GarageManager::ShowActionButton(const std::string& text, Color color, std::function<void()> onPress) {
  Button* action = actionButton.Get();
  if (!action) return;
  action->GetSceneObject().SetActive(true);
  if (Text* label = action->GetComponentInChildren<Text>(true)) {
    label->SetText(text);
    label->SetColor(color);
  }
  // The same button serves every car shown. Without the removal, listeners would pile up and one
  // press would also select or offer the cars browsed before.
  action->onClick.RemoveAllListeners();
  action->onClick.AddListener(std::move(onPress));
}

void GarageManager::ShowInfoText(std::string_view text) {
  Text* info = infoText.Get();
  if (!info) return;
  info->GetSceneObject().SetActive(true);
  info->SetText(std::string(text));
  info->SetColor(OPTION_TEXT_COLOR);
}

void GarageManager::BuyShownCar() {
  if (!currentCar) return;
  CarData& offered = *currentCar;
  const int cost = offered.GetCost();
  // The answer comes later; it buys the car whose price was asked, even if another is shown by then.
  CoinsManager::Buy(cost, PurchaseQuestion(cost), [this, &offered] {
    if (offered.IsOwned()) return;
    // Runs inside the transaction opened by CoinsManager::Buy, after the coins were taken, so a
    // change stored here is committed together with the payment.
    CarData::MarkCarAsOwned(offered);
    Analytics::CustomEvent("BuyCar", {{"CarId", offered.GetCarId()}});
    // Buying does not select the car: shown again as owned, it offers "Select" in place of the
    // price.
    Show(offered);
  });
}

void GarageManager::BuildAbilityRows() {
  // Emptied before the checks, so an early return leaves no rows from the last showing in the
  // list.
  abilityRows.clear();
  Transform* holder = abilityHolder.Get();
  SceneObject* rowTemplate = abilityTemplate.Get();
  if (!holder || !rowTemplate) {
    Log::Warning("Garage: no ability holder or row template; the ability rows are not shown");
    return;
  }
  SceneExtensions::DestroyChildren(*holder);
  for (const CarSettings::AbilitySelection& selection : Global::GetCarSettings().GetSelectedAbilities()) {
    const std::string kind = selection.GetName();
    SceneObject& row = SceneObject::Instantiate(*rowTemplate);
    row.SetName(RowName(kind));
    row.GetTransform().SetParent(holder);
    if (Transform* title = SceneExtensions::FindRecursively(row.GetTransform(), TITLE_TEXT_NAME)) {
      if (Text* label = title->GetSceneObject().GetComponent<Text>()) label->SetText(kind + ":");
    }
    Transform* list = SceneExtensions::FindRecursively(row.GetTransform(), DROPDOWN_NAME);
    Dropdown* dropdown = list ? list->GetSceneObject().GetComponent<Dropdown>() : nullptr;
    if (!dropdown) {
      Log::Warning("Garage: the ability row has no " + std::string(DROPDOWN_NAME) + " list");
      // The row stays on the screen with its title but is left out of abilityRows, so that list
      // can be shorter than the number of kinds.
      continue;
    }
    // Entry 0 is the default and the ability at position i becomes entry i + 1, the same numbering
    // as GetSelectedAbilityIndex: the second ability of a kind is entry 2. OnAbilityPicked undoes
    // this shift, so the three must change together.
    std::vector<std::string> entries{std::string(DEFAULT_ABILITY_TEXT)};
    for (const VehicleAbility* ability : VehicleAbility::GetAbilities(kind)) {
      entries.push_back(ability->GetName() + (ability->IsUnlocked() ? "" : std::string(LOCKED_SUFFIX)));
    }
    dropdown->AddOptions(entries);
    dropdown->SetValueWithoutNotify(Global::GetCarSettings().GetSelectedAbilityIndex(kind));
    // Attached only now, so that building the row stores nothing.
    Ref<Dropdown> listRef(dropdown);
    dropdown->onValueChanged.AddListener([this, kind, listRef](int entry) {
      if (Dropdown* changed = listRef.Get()) OnAbilityPicked(kind, *changed, entry);
    });
    abilityRows.push_back({kind, dropdown});
  }
}

void GarageManager::OnAbilityPicked(const std::string& kind, Dropdown& row, int entry) {
  CarSettings& settings = Global::GetCarSettings();
  // Read before anything is stored, as it is the entry a refused pick returns to.
  const int current = settings.GetSelectedAbilityIndex(kind);
  if (entry == 0) {
    settings.SetSelectedAbility(kind, nullptr);
    return;
  }
  const std::vector<VehicleAbility*> abilities = VehicleAbility::GetAbilities(kind);
  // With three abilities the entries 1 to 3 are accepted and become positions 0 to 2.
  if (entry < 1 || entry > static_cast<int>(abilities.size())) return;
  VehicleAbility* ability = abilities[static_cast<std::size_t>(entry - 1)];
  // The row set back to the current choice stores that choice again as it is, even one that is no
  // longer unlocked: the message was shown once already.
  if (entry != current && !ability->IsUnlocked()) {
    Popups::ShowInfo(std::string(LOCKED_ABILITY_TEXT));
    // This notifies the listener, so the method runs again for the old entry. With entry 2 chosen
    // and a locked 5 picked, the popup appears, the row returns to 2 and the nested call stores 2
    // again; if 2 is the default entry's 0 instead, the nested call stores the default.
    row.SetValue(current);
    return;
  }
  settings.SetSelectedAbility(kind, ability);
}
