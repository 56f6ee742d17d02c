// The driver's commands of one concern. Input: keys, touches and the interface's controls, as a player would use them.
#include "app/DriverCommands.h"

#include <string>

#include "app/DriverFields.h"
#include "app/DriverScene.h"
#include "engine/core/Engine.h"
#include "engine/core/UiSystem.h"
#include "platform/Button.h"
#include "platform/Dropdown.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Selectable.h"
#include "platform/Toggle.h"

namespace app {

namespace {

// Names are compared exactly, so "Left" is a key while "left" throws. A key a script should be
// able to press needs a row in this table.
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

// The spelling is fixed: "canceled" is accepted, "cancelled" is refused.
TouchPhase ParsePhase(const std::string& name) {
  if (name == "began") return TouchPhase::BEGAN;
  if (name == "moved") return TouchPhase::MOVED;
  if (name == "stationary") return TouchPhase::STATIONARY;
  if (name == "ended") return TouchPhase::ENDED;
  if (name == "canceled") return TouchPhase::CANCELED;
  throw RequestError("unknown phase '" + name + "'");
}

// "down" and "up" just queue the change and leave it to the script to advance time, whereas
// "press" runs a frame by itself.
Json CmdKey(Driver& driver, const Json& request) {
  const KeyCode key = ParseKey(StringField(request, "key"));
  const std::string action = StringField(request, "action");
  if (action == "down") {
    engine::Engine::QueueKey(key, true);
  } else if (action == "up") {
    engine::Engine::QueueKey(key, false);
  } else if (action == "press") {
    engine::Engine::QueueKey(key, true);
    // The frame between the two changes lets the game see the key held before it is released. No
    // frame follows the release, so that is left for a later frame.
    driver.AdvanceFrames(1);
    engine::Engine::QueueKey(key, false);
  } else {
    throw RequestError("field 'action' must be down, up or press");
  }
  return Json::object();
}

// Both coordinates are read before a finger is taken, so a refused request uses up no id. Ids
// count up from 1000: the first tap gets 1000, the next 1001.
Json CmdTap(Driver& driver, const Json& request) {
  const Vec2 position{FloatField(request, "x"), FloatField(request, "y")};
  const int finger = driver.NextTapFinger();
  engine::Engine::QueueTouch(finger, TouchPhase::BEGAN, position);
  driver.AdvanceFrames(1);
  // The end carries the same finger and position as the beginning, which makes the two one touch
  // that did not move. It is queued after the frame and waits for a later one.
  engine::Engine::QueueTouch(finger, TouchPhase::ENDED, position);
  return Json::object();
}

// Queues one phase and runs no frame, so a drag is several of these with frames between them. The
// script picks the finger and should stay below 1000, where the ids of CmdTap start.
Json CmdTouch(Driver& /*driver*/, const Json& request) {
  engine::Engine::QueueTouch(IntField(request, "finger"), ParsePhase(StringField(request, "phase")),
                             {FloatField(request, "x"), FloatField(request, "y")});
  return Json::object();
}

Json CmdWheel(Driver& /*driver*/, const Json& request) {
  engine::Engine::QueueWheel({FloatField(request, "x"), FloatField(request, "y")}, FloatField(request, "steps"));
  return Json::object();
}

Json CmdClick(Driver& /*driver*/, const Json& request) {
  Json answer = Json::object();
  if (!request.contains("text") && !request.contains("name") && !request.contains("path")) {
    throw RequestError("missing field 'text', 'name' or 'path'");
  }
  Selectable& control = FindControl(request);
  RequireUncovered(control);
  // The path is taken before the click, because what the click sets off may change or remove the
  // control.
  answer["clicked"] = PathOf(control.GetSceneObject());
  engine::UiSystem::Get().Click(control);
  return answer;
}

Json CmdSelect(Driver& /*driver*/, const Json& request) {
  Json answer = Json::object();
  if (!request.contains("name") && !request.contains("path")) throw RequestError("missing field 'name' or 'path'");
  SceneObject* object = &FindNamedObject(request);
  const std::string name = object->GetName();
  if (auto* dropdown = object->GetComponent<Dropdown>()) {
    const std::int64_t index = IntegerField(request, "index");
    // Checked before the list is opened, so a wrong index leaves the interface untouched. With
    // three options, 0 to 2 pass.
    if (index < 0 || index >= static_cast<std::int64_t>(dropdown->GetOptions().size())) throw RequestError("field 'index' is outside the list");
    RequireUncovered(*dropdown);
    engine::UiSystem::Get().Click(*dropdown);
    SceneObject* list = dropdown->GetListObject();
    // The list's children are taken in the order of the options, so the index must also lie within
    // the children that the opened list really has.
    if (!list || index >= list->GetTransform().GetChildCount()) throw RequestError("the list did not open");
    auto* entry = list->GetTransform().GetChild(static_cast<int>(index)).GetSceneObject().GetComponent<Button>();
    engine::UiSystem::Get().Click(*entry);
    answer["value"] = dropdown->GetValue();
  } else if (auto* toggle = object->GetComponent<Toggle>()) {
    const bool value = BoolField(request, "value");
    RequireUncovered(*toggle);
    // A click flips the toggle, so it is made just when the state differs; repeating the same
    // request changes nothing. A covered toggle is refused even if it already has the value.
    if (toggle->IsOn() != value) engine::UiSystem::Get().Click(*toggle);
    answer["value"] = toggle->IsOn();
  } else {
    throw RequestError("'" + name + "' is neither a drop-down list nor a toggle");
  }
  return answer;
}

}  // namespace

// The handlers return their answers without "ok", which Handle adds; an empty object is thus a
// complete answer.
std::vector<Driver::Command> InputCommands() {
  return {
      {"key", CmdKey},
      {"tap", CmdTap},
      {"touch", CmdTouch},
      {"wheel", CmdWheel},
      {"click", CmdClick},
      {"select", CmdSelect},
  };
}

}  // namespace app
