#include "content/Global.h"

#include "content/CarData.h"
#include "content/CarSettings.h"
#include "content/CoinsManager.h"
#include "content/DisplayOptions.h"
#include "content/GarageManager.h"
#include "content/Popups.h"
#include "content/SoundOptions.h"
#include "content/VehicleAbility.h"
#include "content/World.h"
#include "content/WorldSettings.h"
#include "helpers/SceneInstance.h"
#include "platform/Advertisement.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"

Global* Global::INSTANCE = nullptr;
World* Global::world = nullptr;
bool Global::endlessGame = false;
bool Global::usedCheat = false;
int Global::lastMainScore = -1;
bool Global::cameraFollowsCar = false;
std::unique_ptr<CarSettings> Global::carSettings;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &Global::ResetStatics);
}  // namespace

CarSettings& Global::GetCarSettings() {
  if (!carSettings) carSettings = std::make_unique<CarSettings>();
  return *carSettings;
}

bool Global::CameraFollowsCar(bool getSetting) {
  if (getSetting) return cameraFollowsCar;
  return WorldSettings::GetLanes() > MAX_LANES_FOR_FIXED_CAMERA || cameraFollowsCar;
}

void Global::ResetStatics() {
  SceneInstance<Global>::Reset();
  world = nullptr;
  endlessGame = false;
  usedCheat = false;
  lastMainScore = -1;
  cameraFollowsCar = false;
  carSettings.reset();
}

void Global::Awake() {
  // Every load of the menu scene brings another copy; only the first one of the application's
  // life survives, so the mode and the loaded state are set up exactly once.
  if (INSTANCE && INSTANCE != this) {
    SceneObject::Destroy(GetSceneObject());
    return;
  }
  SceneInstance<Global>::Publish(this);
  SceneObject::DontDestroyOnLoad(GetSceneObject());
  InitialiseRewardedVideos();
  endlessGame = true;
  LoadPlayerState();
}

void Global::Start() {
  if (INSTANCE != this) return;
  CheckWarning();
}

void Global::OnDestroy() {
  SceneInstance<Global>::Withdraw(this);
}

// The rewarded-video service is brought up here, before the mode is set.
void Global::InitialiseRewardedVideos() {
  if (!Advertisement::IsSupported()) return;
  // The page in a browser has a game id of its own; every other platform but iOS shares one.
  const char* key = "advertising.gameIdOther";
  if (Application::GetPlatform() == RuntimePlatform::IPHONE) key = "advertising.gameIdIos";
  if (Application::GetPlatform() == RuntimePlatform::WEBGL) key = "advertising.gameIdWeb";
  Advertisement::Initialize(Config::GetString(key), false);
}

// The player's stored state (abilities, coins, selected vehicle, ability selection) is loaded here.
void Global::LoadPlayerState() {
  VehicleAbility::Load();
  CoinsManager::LoadCoins();
  // The first use of the car catalogue: it is generated here and the ownership is loaded.
  GarageManager::LoadSelectedVehicle();
  // Needs the ability table, which loading the unlocks built.
  carSettings = std::make_unique<CarSettings>();
  // The player's volume holds from the first sound on, the render scale from the first frame.
  SoundOptions::Load();
  DisplayOptions::Load();
}

// Every ability and every car that cannot be bought must be winnable from exactly one world
// reward; a table edited out of step shows up at once as a message.
void Global::CheckWarning() {
  const int available = VehicleAbility::GetAbilitiesCount() + static_cast<int>(CarData::GetNonPurchasableCars().size());
  const int acquirable = World::GetTotalRewardsAvailable();
  if (available == acquirable) return;
  Popups::ShowInfo(PrizeCountWarning(available, acquirable));
}

std::string Global::PrizeCountWarning(int available, int acquirable) {
  return "There are " + std::to_string(available) + " prizes available, but a player should be able to acquire exactly " +
         std::to_string(acquirable) + " prizes.";
}
