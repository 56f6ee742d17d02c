// The driver's commands of one concern. Store and services: the preference store, rewarded videos, game services and analytics.
#include "app/DriverCommands.h"

#include <string>
#include <variant>

#include "app/DriverFields.h"
#include "content/CarData.h"
#include "content/CarSettings.h"
#include "content/CoinsManager.h"
#include "content/DisplayOptions.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/SoundOptions.h"
#include "content/VehicleAbility.h"
#include "content/World.h"
#include "content/WorldProgress.h"
#include "engine/core/AnalyticsLog.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/LocalGameServices.h"
#include "engine/core/PreferenceStore.h"
#include "menus/OptionsManager.h"
#include "prizes/PrizeManager.h"

namespace app {

namespace {

// Each entry carries its type beside its value, since a JSON number alone would not tell the
// reader whether the store holds an int or a float.
Json PrefsJson() {
  Json prefs = Json::array();
  for (const auto& entry : engine::PreferenceStore::Get().ReadAll()) {
    Json item;
    item["key"] = entry.key;
    if (const int* i = std::get_if<int>(&entry.value)) {
      item["type"] = "int";
      item["value"] = *i;
    } else if (const float* f = std::get_if<float>(&entry.value)) {
      item["type"] = "float";
      item["value"] = *f;
    } else {
      item["type"] = "string";
      // Reached when the value is neither int nor float. std::get throws if it is not a string
      // either, so a new type in the variant needs a branch of its own above.
      item["value"] = std::get<std::string>(entry.value);
    }
    prefs.push_back(item);
  }
  return prefs;
}

// The stored values the game holds in memory while it runs, and how it reads each afresh: a
// value set or deleted here reaches the game at once, so that its next save cannot write the
// value it held over it. The other keys are read from the store each time they are used.
struct HeldKey {
  std::string_view key;
  bool prefix;  // every key that starts with it
  void (*reload)(const std::string& key);
};

const HeldKey HELD_KEYS[] = {
    {CoinsManager::COINS_KEY, false, [](const std::string&) {
       CoinsManager::LoadCoins();
       if (CoinsManager* shown = CoinsManager::GetCurrentInstance()) shown->ShowCoins();
     }},
    {CarData::OWNED_CARS_KEY, false, [](const std::string&) { CarData::LoadOwnership(); }},
    {VehicleAbility::UNLOCKED_ABILITIES_KEY, false, [](const std::string&) { VehicleAbility::Load(); }},
    {CarSettings::STORE_KEY, false, [](const std::string&) { Global::GetCarSettings().Load(); }},
    {GarageManager::SELECTED_VEHICLE_KEY, false, [](const std::string&) { GarageManager::LoadSelectedVehicle(); }},
    {WorldProgress::KEY_PREFIX, true, [](const std::string& key) {
       const std::string id = key.substr(WorldProgress::KEY_PREFIX.size());
       for (int world = 0; world < World::WORLDS_COUNT; ++world) {
         if (id == std::to_string(world)) World::GetWorld(world).ReloadProgress();
       }
     }},
    {PrizeManager::REWARD_CHANCE_KEY, false, [](const std::string&) {
       if (PrizeManager* prizes = PrizeManager::Get()) prizes->LoadStoredValues();
     }},
    {PrizeManager::NEXT_CAR_REWARD, false, [](const std::string&) {
       if (PrizeManager* prizes = PrizeManager::Get()) prizes->LoadStoredValues();
     }},
    {PrizeManager::NEXT_ABILITY_REWARD, false, [](const std::string&) {
       if (PrizeManager* prizes = PrizeManager::Get()) prizes->LoadStoredValues();
     }},
    {OptionsManager::CAMERA_OPTION_KEY, false, [](const std::string&) { OptionsManager::LoadCameraOption(); }},
    {SoundOptions::VOLUME_KEY, false, [](const std::string&) { SoundOptions::Load(); }},
    {SoundOptions::MUTED_KEY, false, [](const std::string&) { SoundOptions::Load(); }},
    {DisplayOptions::RENDER_SCALE_KEY, false, [](const std::string&) { DisplayOptions::Load(); }},
};

// Has the game read the key afresh when it holds it in memory.
void ReachTheGame(const std::string& key) {
  for (const HeldKey& held : HELD_KEYS) {
    if (held.prefix ? key.rfind(held.key, 0) == 0 : key == held.key) held.reload(key);
  }
}

Json CmdPrefs(Driver& /*driver*/, const Json& /*request*/) {
  Json answer = Json::object();
  answer["prefs"] = PrefsJson();
  return answer;
}

Json CmdSetpref(Driver& /*driver*/, const Json& request) {
  const std::string key = StringField(request, "key");
  engine::PreferenceStore& store = engine::PreferenceStore::Get();
  bool saved;
  if (request.contains("int")) {
    saved = store.Write(key, IntField(request, "int"));
  } else if (request.contains("float")) {
    saved = store.Write(key, FloatField(request, "float"));
  } else if (request.contains("string")) {
    saved = store.Write(key, StringField(request, "string"));
  } else {
    throw RequestError("missing field 'int', 'float' or 'string'");
  }
  // Kept in memory when it cannot be saved, it is the game's value all the same.
  ReachTheGame(key);
  if (!saved) throw RequestError("the store could not save '" + key + "': " + store.GetLastError());
  return Json::object();
}

Json CmdDelpref(Driver& /*driver*/, const Json& request) {
  const std::string key = StringField(request, "key");
  const bool deleted = engine::PreferenceStore::Get().Delete(key);
  ReachTheGame(key);
  if (!deleted) throw RequestError("the store could not delete '" + key + "': " + engine::PreferenceStore::Get().GetLastError());
  return Json::object();
}

// The mode and the delay are both checked before SetMode, so a refused request leaves the earlier
// setting in place. Without "delay" the delay is 0.
Json CmdAds(Driver& /*driver*/, const Json& request) {
  const std::string mode = StringField(request, "mode");
  const double delay = NumberField(request, "delay", 0.0);
  if (delay < 0) throw RequestError("field 'delay' must not be negative");
  // Has no initial value because each branch below either sets it or throws.
  engine::AdMode adMode;
  if (mode == "ready") adMode = engine::AdMode::READY;
  else if (mode == "never") adMode = engine::AdMode::NEVER;
  else if (mode == "skip") adMode = engine::AdMode::SKIP;
  else if (mode == "fail") adMode = engine::AdMode::FAIL;
  else throw RequestError("field 'mode' must be ready, never, skip or fail");
  engine::LocalAdvertisement::Get().SetMode(adMode, delay);
  return Json::object();
}

// Sets both outcomes in one call, so a request states the sign-in and the report result together.
Json CmdServices(Driver& /*driver*/, const Json& request) {
  engine::LocalGameServices::Get().SetOutcomes(BoolField(request, "signin"), BoolField(request, "report"));
  return Json::object();
}

Json CmdAnalytics(Driver& /*driver*/, const Json& /*request*/) {
  Json answer = Json::object();
  answer["events"] = engine::AnalyticsLog::Get().GetEvents();
  return answer;
}

}  // namespace

// Pairs each command's name with its handler; a new handler above needs its row here to be in the
// returned list.
std::vector<Driver::Command> StoreAndServicesCommands() {
  return {
      {"prefs", CmdPrefs},
      {"setpref", CmdSetpref},
      {"delpref", CmdDelpref},
      {"ads", CmdAds},
      {"services", CmdServices},
      {"analytics", CmdAnalytics},
  };
}

}  // namespace app
