// The driver's commands of one concern. Store and services: the preference store, rewarded videos, game services and analytics.
#include "app/DriverCommands.h"

#include <string>
#include <variant>

#include "app/DriverFields.h"
#include "engine/core/AnalyticsLog.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/LocalGameServices.h"
#include "engine/core/PreferenceStore.h"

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

Json CmdPrefs(Driver& /*driver*/, const Json& /*request*/) {
  Json answer = Json::object();
  answer["prefs"] = PrefsJson();
  return answer;
}

// The name of the value field decides the stored type: {"key": "a", "float": 1} is written as a
// float, not as an int. Of several value fields the first in the order int, float, string counts.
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
  // A failed save becomes an error answer with the store's own reason; an empty object means it
  // was saved.
  if (!saved) throw RequestError("the store could not save '" + key + "': " + store.GetLastError());
  return Json::object();
}

// Like CmdSetpref, answers an empty object on success and passes on the store's last error
// otherwise.
Json CmdDelpref(Driver& /*driver*/, const Json& request) {
  const std::string key = StringField(request, "key");
  if (!engine::PreferenceStore::Get().Delete(key)) {
    throw RequestError("the store could not delete '" + key + "': " + engine::PreferenceStore::Get().GetLastError());
  }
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
