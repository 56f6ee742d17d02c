#include "app/Driver.h"

#include <cmath>
#include <iostream>
#include <stdexcept>

#include "app/GameSnapshot.h"
#include "engine/core/AnalyticsLog.h"
#include "engine/core/InputState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/LocalGameServices.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/UiSystem.h"
#include "engine/core/World.h"
#include "platform/Button.h"
#include "platform/Dropdown.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toggle.h"

namespace app {

namespace {

// A request that cannot be carried out; its message becomes the answer's "error".
struct RequestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Frames a single request may advance, so that a typo cannot hang the driver for hours.
constexpr long MAX_FRAMES_PER_REQUEST = 1000000;
// Frames "start" waits for the run scene before it gives up.
constexpr int START_WAIT_FRAMES = 10;

const Json& Field(const Json& request, const char* name) {
  auto found = request.find(name);
  if (found == request.end()) throw RequestError(std::string("missing field '") + name + "'");
  return *found;
}

double NumberField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_number()) throw RequestError(std::string("field '") + name + "' must be a number");
  return value.get<double>();
}

long IntegerField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_number_integer()) throw RequestError(std::string("field '") + name + "' must be an integer");
  return value.get<long>();
}

std::string StringField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_string()) throw RequestError(std::string("field '") + name + "' must be a string");
  return value.get<std::string>();
}

bool BoolField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_boolean()) throw RequestError(std::string("field '") + name + "' must be true or false");
  return value.get<bool>();
}

Json ColorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json VecJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
Json RectJson(Rect r) { return Json::array({r.x, r.y, r.width, r.height}); }

std::string PathOf(const SceneObject& object) {
  std::string path = object.GetName();
  for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) path = at->GetName() + "/" + path;
  return path;
}

template <class Visit>
void Walk(SceneObject& object, const Visit& visit) {
  visit(object);
  for (Transform* child : object.GetTransform().GetChildren()) Walk(child->GetSceneObject(), visit);
}

template <class Visit>
void WalkAll(const Visit& visit) {
  for (SceneObject* root : std::vector<SceneObject*>(engine::World::Get().GetRoots())) Walk(*root, visit);
}

Json ComponentNames(const SceneObject& object) {
  Json names = Json::array();
  for (const auto& component : object.GetComponents()) names.push_back(engine::Lifecycle::TypeName(*component));
  return names;
}

Json Describe(const SceneObject& object) {
  Json item;
  item["path"] = PathOf(object);
  item["active"] = object.IsActiveSelf();
  item["activeInHierarchy"] = object.IsActiveInHierarchy();
  if (const Text* text = object.GetComponent<Text>()) item["text"] = text->GetText();
  if (const Graphic* graphic = object.GetComponent<Graphic>()) item["color"] = ColorJson(graphic->GetColor());
  if (const Image* image = object.GetComponent<Image>()) {
    item["fill"] = image->GetFillAmount();
    if (image->GetSprite()) item["sprite"] = image->GetSprite()->name;
  }
  item["localPosition"] = VecJson(object.GetTransform().GetLocalPosition());
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) item["screenRect"] = RectJson(rect->GetScreenRect());
  item["components"] = ComponentNames(object);
  return item;
}


Json Subtree(SceneObject& object, long depth) {
  Json node;
  node["name"] = object.GetName();
  node["active"] = object.IsActiveSelf();
  node["localPosition"] = VecJson(object.GetTransform().GetLocalPosition());
  if (const Text* text = object.GetComponent<Text>()) node["text"] = text->GetText();
  node["components"] = ComponentNames(object);
  if (depth > 0) {
    Json children = Json::array();
    for (Transform* child : object.GetTransform().GetChildren()) children.push_back(Subtree(child->GetSceneObject(), depth - 1));
    node["children"] = children;
  } else {
    node["childCount"] = object.GetTransform().GetChildCount();
  }
  return node;
}

KeyCode ParseKey(const std::string& name) {
  static const std::pair<const char*, KeyCode> KEYS[] = {
      {"Left", KeyCode::LEFT},   {"Right", KeyCode::RIGHT},   {"Up", KeyCode::UP},         {"Down", KeyCode::DOWN},
      {"A", KeyCode::A},         {"D", KeyCode::D},           {"Space", KeyCode::SPACE},   {"Escape", KeyCode::ESCAPE},
      {"Return", KeyCode::RETURN}, {"Backspace", KeyCode::BACKSPACE}};
  for (const auto& [keyName, code] : KEYS) {
    if (name == keyName) return code;
  }
  throw RequestError("unknown key '" + name + "'");
}

TouchPhase ParsePhase(const std::string& name) {
  if (name == "began") return TouchPhase::BEGAN;
  if (name == "moved") return TouchPhase::MOVED;
  if (name == "stationary") return TouchPhase::STATIONARY;
  if (name == "ended") return TouchPhase::ENDED;
  if (name == "canceled") return TouchPhase::CANCELED;
  throw RequestError("unknown phase '" + name + "'");
}

const char* OrientationName(DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::PORTRAIT: return "portrait";
    case DeviceOrientation::PORTRAIT_UPSIDE_DOWN: return "portraitUpsideDown";
    case DeviceOrientation::LANDSCAPE_LEFT: return "landscapeLeft";
    case DeviceOrientation::LANDSCAPE_RIGHT: return "landscapeRight";
    case DeviceOrientation::FACE_UP: return "faceUp";
    case DeviceOrientation::FACE_DOWN: return "faceDown";
    case DeviceOrientation::UNKNOWN: break;
  }
  return "unknown";
}

DeviceOrientation ParseOrientation(const std::string& name) {
  for (auto o : {DeviceOrientation::UNKNOWN, DeviceOrientation::PORTRAIT, DeviceOrientation::PORTRAIT_UPSIDE_DOWN,
                 DeviceOrientation::LANDSCAPE_LEFT, DeviceOrientation::LANDSCAPE_RIGHT, DeviceOrientation::FACE_UP,
                 DeviceOrientation::FACE_DOWN}) {
    if (name == OrientationName(o)) return o;
  }
  throw RequestError("unknown orientation '" + name + "'");
}

// The objects, active or not, whose path (as find and tree report it) is path.
std::vector<SceneObject*> ObjectsAtPath(const std::string& path) {
  std::vector<SceneObject*> found;
  WalkAll([&](SceneObject& object) {
    if (PathOf(object) == path) found.push_back(&object);
  });
  return found;
}

// The one object that the request's "name" or "path" names, active in the hierarchy.
SceneObject& FindNamedObject(const Json& request) {
  const bool byPath = request.contains("path");
  const std::string key = StringField(request, byPath ? "path" : "name");
  std::vector<SceneObject*> matches;
  if (byPath) {
    for (SceneObject* object : ObjectsAtPath(key)) {
      if (object->IsActiveInHierarchy()) matches.push_back(object);
    }
  } else if (SceneObject* object = SceneObject::Find(key)) {
    matches.push_back(object);
  }
  const std::string what = byPath ? "at path '" + key + "'" : "named '" + key + "'";
  if (matches.empty()) throw RequestError("no active object " + what);
  if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active objects " + what);
  return *matches.front();
}

void AddControl(std::vector<Selectable*>& matches, Selectable* control) {
  if (control && control->IsActiveAndEnabled() && std::find(matches.begin(), matches.end(), control) == matches.end()) {
    matches.push_back(control);
  }
}

// The one active control that the request names: by a text shown on it or below it (any of its
// texts, each text counting for the nearest control above it), by an object name or by a path.
Selectable& FindControl(const Json& request) {
  std::vector<Selectable*> matches;
  if (request.contains("text")) {
    const std::string text = StringField(request, "text");
    WalkAll([&](SceneObject& object) {
      const Text* label = object.GetComponent<Text>();
      if (label && label->IsActiveAndEnabled() && label->GetText() == text) AddControl(matches, object.GetComponentInParent<Selectable>());
    });
    if (matches.empty()) throw RequestError("no active button shows '" + text + "'");
    if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active buttons show '" + text + "'");
  } else if (request.contains("path")) {
    const std::string path = StringField(request, "path");
    for (SceneObject* object : ObjectsAtPath(path)) {
      if (object->IsActiveInHierarchy()) AddControl(matches, object->GetComponentInParent<Selectable>());
    }
    if (matches.empty()) throw RequestError("no active control at path '" + path + "'");
    if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active controls at path '" + path + "'");
  } else {
    const std::string name = StringField(request, "name");
    WalkAll([&](SceneObject& object) {
      if (object.GetName() == name && object.IsActiveInHierarchy()) AddControl(matches, object.GetComponentInParent<Selectable>());
    });
    if (matches.empty()) throw RequestError("no active control named '" + name + "'");
    if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active controls named '" + name + "'");
  }
  if (!matches.front()->interactable) throw RequestError("the control is not interactable");
  return *matches.front();
}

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
      item["value"] = std::get<std::string>(entry.value);
    }
    prefs.push_back(item);
  }
  return prefs;
}

}  // namespace

Driver::Driver(Hooks hooks) : hooks(std::move(hooks)) {}

void Driver::AdvanceFrames(int count) {
  // The game may quit itself (Back on the main menu): no frame runs after that.
  for (int i = 0; i < count && !quit && !engine::Engine::IsQuitRequested(); ++i) {
    engine::Engine::Frame(step);
    if (hooks.render) hooks.render();
  }
}

Json Driver::Handle(const std::string& line) {
  Json request;
  try {
    request = Json::parse(line);
  } catch (const Json::parse_error& error) {
    return {{"ok", false}, {"error", std::string("malformed JSON: ") + error.what()}};
  }
  if (!request.is_object()) return {{"ok", false}, {"error", "a request must be a JSON object"}};
  try {
    Json answer = Dispatch(request);
    answer["ok"] = true;
    return answer;
  } catch (const RequestError& error) {
    return {{"ok", false}, {"error", error.what()}};
  } catch (const std::exception& error) {
    return {{"ok", false}, {"error", std::string("the game failed: ") + error.what()}};
  }
}

Json Driver::Dispatch(const Json& request) {
  const std::string cmd = StringField(request, "cmd");
  Json answer = Json::object();
  if (cmd == "state") {
    answer["scene"] = SceneManager::GetActiveSceneIndex();
    answer["frame"] = Time::FrameCount();
    answer["time"] = Time::GetTime();
    answer["timeScale"] = Time::GetTimeScale();
    answer["realtime"] = Time::RealtimeSinceStartup();
    answer["logs"] = engine::Engine::TakeLogLines();
    const EventSystem* events = EventSystem::GetCurrent();
    const Selectable* focused = events ? events->GetSelected() : nullptr;
    answer["focused"] = focused ? Json(PathOf(focused->GetSceneObject())) : Json(nullptr);
  } else if (cmd == "frames") {
    const long n = IntegerField(request, "n");
    if (n < 0 || n > MAX_FRAMES_PER_REQUEST) throw RequestError("field 'n' must be between 0 and " + std::to_string(MAX_FRAMES_PER_REQUEST));
    AdvanceFrames(static_cast<int>(n));
    answer["frame"] = Time::FrameCount();
  } else if (cmd == "seconds") {
    const double s = NumberField(request, "s");
    const double frames = std::ceil(s / step - 1e-6);
    if (s < 0 || frames > MAX_FRAMES_PER_REQUEST) throw RequestError("field 's' is out of range");
    AdvanceFrames(static_cast<int>(frames));
    answer["frame"] = Time::FrameCount();
  } else if (cmd == "step") {
    const double dt = NumberField(request, "dt");
    if (!(dt > 0 && dt <= 60)) throw RequestError("field 'dt' must be above 0 and at most 60 seconds");
    step = static_cast<float>(dt);
    answer["dt"] = step;
  } else if (cmd == "key") {
    const KeyCode key = ParseKey(StringField(request, "key"));
    const std::string action = StringField(request, "action");
    if (action == "down") {
      engine::Engine::QueueKey(key, true);
    } else if (action == "up") {
      engine::Engine::QueueKey(key, false);
    } else if (action == "press") {
      engine::Engine::QueueKey(key, true);
      AdvanceFrames(1);
      engine::Engine::QueueKey(key, false);
    } else {
      throw RequestError("field 'action' must be down, up or press");
    }
  } else if (cmd == "tap") {
    const Vec2 position{static_cast<float>(NumberField(request, "x")), static_cast<float>(NumberField(request, "y"))};
    const int finger = nextTapFinger++;
    engine::Engine::QueueTouch(finger, TouchPhase::BEGAN, position);
    AdvanceFrames(1);
    engine::Engine::QueueTouch(finger, TouchPhase::ENDED, position);
  } else if (cmd == "touch") {
    const long finger = IntegerField(request, "finger");
    engine::Engine::QueueTouch(static_cast<int>(finger), ParsePhase(StringField(request, "phase")),
                               {static_cast<float>(NumberField(request, "x")), static_cast<float>(NumberField(request, "y"))});
  } else if (cmd == "click") {
    if (!request.contains("text") && !request.contains("name") && !request.contains("path")) {
      throw RequestError("missing field 'text', 'name' or 'path'");
    }
    Selectable& control = FindControl(request);
    answer["clicked"] = PathOf(control.GetSceneObject());
    engine::UiSystem::Get().Click(control);
  } else if (cmd == "select") {
    if (!request.contains("name") && !request.contains("path")) throw RequestError("missing field 'name' or 'path'");
    SceneObject* object = &FindNamedObject(request);
    const std::string name = object->GetName();
    if (auto* dropdown = object->GetComponent<Dropdown>()) {
      const long index = IntegerField(request, "index");
      if (index < 0 || index >= static_cast<long>(dropdown->GetOptions().size())) throw RequestError("field 'index' is outside the list");
      engine::UiSystem::Get().Click(*dropdown);
      SceneObject* list = dropdown->GetListObject();
      if (!list || index >= list->GetTransform().GetChildCount()) throw RequestError("the list did not open");
      auto* entry = list->GetTransform().GetChild(static_cast<int>(index)).GetSceneObject().GetComponent<Button>();
      engine::UiSystem::Get().Click(*entry);
      answer["value"] = dropdown->GetValue();
    } else if (auto* toggle = object->GetComponent<Toggle>()) {
      const bool value = BoolField(request, "value");
      if (toggle->IsOn() != value) engine::UiSystem::Get().Click(*toggle);
      answer["value"] = toggle->IsOn();
    } else {
      throw RequestError("'" + name + "' is neither a drop-down list nor a toggle");
    }
  } else if (cmd == "find") {
    Json objects = Json::array();
    if (request.contains("path")) {
      for (SceneObject* object : ObjectsAtPath(StringField(request, "path"))) objects.push_back(Describe(*object));
    } else {
      const std::string name = StringField(request, "name");
      WalkAll([&](SceneObject& object) {
        if (object.GetName() == name) objects.push_back(Describe(object));
      });
    }
    answer["objects"] = objects;
  } else if (cmd == "texts") {
    Json texts = Json::array();
    WalkAll([&](SceneObject& object) {
      const Text* text = object.GetComponent<Text>();
      if (text && text->IsActiveAndEnabled()) texts.push_back({{"path", PathOf(object)}, {"text", text->GetText()}});
    });
    answer["texts"] = texts;
  } else if (cmd == "tree") {
    const long depth = request.contains("depth") ? IntegerField(request, "depth") : 3;
    if (request.contains("root")) {
      const std::string name = StringField(request, "root");
      SceneObject* root = nullptr;
      WalkAll([&](SceneObject& object) {
        if (!root && object.GetName() == name) root = &object;
      });
      if (!root) throw RequestError("no object named '" + name + "'");
      answer["tree"] = Subtree(*root, depth);
    } else {
      Json roots = Json::array();
      for (SceneObject* root : engine::World::Get().GetRoots()) roots.push_back(Subtree(*root, depth));
      answer["tree"] = roots;
    }
  } else if (cmd == "start") {
    const bool endless = BoolField(request, "endless");
    std::optional<int> world;
    if (request.contains("world") && !request["world"].is_null()) world = static_cast<int>(IntegerField(request, "world"));
    const std::string error = StartRun(endless, world);
    if (!error.empty()) throw RequestError(error);
    for (int i = 0; i < START_WAIT_FRAMES && !RunHasStarted() && RunStartFailure().empty(); ++i) AdvanceFrames(1);
    if (!RunHasStarted()) {
      const std::string reason = RunStartFailure();
      throw RequestError(reason.empty() ? "the run scene did not start" : "the run scene did not start: " + reason);
    }
    answer["game"] = DescribeGame();
  } else if (cmd == "game") {
    answer = DescribeGame();
  } else if (cmd == "screen") {
    const auto& input = engine::InputState::Get();
    answer["width"] = input.screenWidth;
    answer["height"] = input.screenHeight;
    answer["dpi"] = input.dpi;
    answer["orientation"] = OrientationName(input.GetOrientation());
  } else if (cmd == "resize") {
    const long w = IntegerField(request, "w");
    const long h = IntegerField(request, "h");
    if (w < 1 || h < 1 || w > 16384 || h > 16384) throw RequestError("the size must be between 1 and 16384 pixels");
    engine::Engine::SetScreenSize(static_cast<int>(w), static_cast<int>(h), 0);
    engine::Engine::LayoutInterface();
    answer["orientation"] = OrientationName(engine::InputState::Get().GetOrientation());
  } else if (cmd == "orientation") {
    engine::Engine::SetDeviceOrientation(ParseOrientation(StringField(request, "value")));
    answer["orientation"] = OrientationName(engine::InputState::Get().GetOrientation());
  } else if (cmd == "focus") {
    engine::Engine::SetFocus(BoolField(request, "value"));
  } else if (cmd == "background") {
    engine::Engine::SetBackground(BoolField(request, "value"));
  } else if (cmd == "prefs") {
    answer["prefs"] = PrefsJson();
  } else if (cmd == "setpref") {
    const std::string key = StringField(request, "key");
    engine::PreferenceStore& store = engine::PreferenceStore::Get();
    bool saved;
    if (request.contains("int")) {
      saved = store.Write(key, static_cast<int>(IntegerField(request, "int")));
    } else if (request.contains("float")) {
      saved = store.Write(key, static_cast<float>(NumberField(request, "float")));
    } else if (request.contains("string")) {
      saved = store.Write(key, StringField(request, "string"));
    } else {
      throw RequestError("missing field 'int', 'float' or 'string'");
    }
    if (!saved) throw RequestError("the store could not save '" + key + "': " + store.GetLastError());
  } else if (cmd == "delpref") {
    const std::string key = StringField(request, "key");
    if (!engine::PreferenceStore::Get().Delete(key)) {
      throw RequestError("the store could not delete '" + key + "': " + engine::PreferenceStore::Get().GetLastError());
    }
  } else if (cmd == "ads") {
    const std::string mode = StringField(request, "mode");
    const double delay = request.contains("delay") ? NumberField(request, "delay") : 0.0;
    if (delay < 0) throw RequestError("field 'delay' must not be negative");
    engine::AdMode adMode;
    if (mode == "ready") adMode = engine::AdMode::READY;
    else if (mode == "never") adMode = engine::AdMode::NEVER;
    else if (mode == "skip") adMode = engine::AdMode::SKIP;
    else if (mode == "fail") adMode = engine::AdMode::FAIL;
    else throw RequestError("field 'mode' must be ready, never, skip or fail");
    engine::LocalAdvertisement::Get().SetMode(adMode, delay);
  } else if (cmd == "services") {
    engine::LocalGameServices::Get().SetOutcomes(BoolField(request, "signin"), BoolField(request, "report"));
  } else if (cmd == "analytics") {
    answer["events"] = engine::AnalyticsLog::Get().GetEvents();
  } else if (cmd == "restart") {
    if (!hooks.restart) throw RequestError("restart is not available");
    hooks.restart();
    answer["scene"] = SceneManager::GetActiveSceneIndex();
  } else if (cmd == "screenshot") {
    const std::string path = StringField(request, "path");
    if (!hooks.screenshot) throw RequestError("screenshots need a window (swerve --driver)");
    if (!hooks.screenshot(path)) throw RequestError("could not write '" + path + "'");
    answer["path"] = path;
  } else if (cmd == "quit") {
    quit = true;
  } else {
    throw RequestError("unknown command '" + cmd + "'");
  }
  return answer;
}

int Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // The game itself can end too (Back on the first menu screen quits).
  while (!quit && !engine::Engine::IsQuitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << Handle(line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
  }
  return 0;
}

}  // namespace app
