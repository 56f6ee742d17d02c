#include "app/GameState.h"

#include "content/CarData.h"
#include "content/CoinsManager.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/VehicleAbility.h"
#include "content/World.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/YesNoPopupMenu.h"
#include "prizes/PrizeManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "run/DeviceOrientationManager.h"
#include "run/GameServicesManager.h"
#include "run/OtherCarsManager.h"
#include "run/RewardedAdvertisement.h"
#include "track/ObjectSpawner.h"
#include "track/TrackRace.h"
#include "track/WorldThemesManager.h"

void ResetGameState() {
  Global::ResetStatics();
  World::ResetTable();
  CarData::ResetTable();
  VehicleAbility::ResetTable();
  GarageManager::ResetSelectedVehicle();
  CoinsManager::ResetCoins();
  ObjectSpawner::INSTANCE = nullptr;
  CheckpointHandler::INSTANCE = nullptr;
  CarController::INSTANCE = nullptr;
  PrizeManager::INSTANCE = nullptr;
  OtherCarsManager::INSTANCE = nullptr;
  WorldThemesManager::INSTANCE = nullptr;
  DeviceOrientationManager::INSTANCE = nullptr;
  RewardedAdvertisement::ResetStatics();
  MenuNavigator::ResetStatics();
  InfoPopupMenu::INSTANCE = nullptr;
  YesNoPopupMenu::INSTANCE = nullptr;
  GameServicesManager::INSTANCE = nullptr;
  TrackRace::ResetStatics();
}
