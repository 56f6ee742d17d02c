// The driver's commands of one concern. Time: the game's state and clock, and advancing frames.
#include "app/DriverCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "app/DriverFields.h"
#include "app/DriverScene.h"
#include "engine/core/Engine.h"
#include "platform/EventSystem.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Selectable.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace app {

namespace {

// Frames a single request may advance, so that a typo cannot hang the driver for hours.
constexpr int MAX_FRAMES_PER_REQUEST = 1000000;

Json CmdState(Driver& /*driver*/, const Json& /*request*/) {
  Json answer = Json::object();
  answer["scene"] = SceneManager::GetActiveSceneIndex();
  answer["frame"] = Time::FrameCount();
  answer["time"] = Time::GetTime();
  answer["timeScale"] = Time::GetTimeScale();
  answer["realtime"] = Time::RealtimeSinceStartup();
  // The lines and, in the same order, their levels.
  Json logs = Json::array();
  Json levels = Json::array();
  for (const engine::Engine::LogEntry& entry : engine::Engine::TakeLogEntries()) {
    logs.push_back(entry.text);
    levels.push_back(engine::Engine::LogLevelName(entry.level));
  }
  answer["logs"] = logs;
  answer["logLevels"] = levels;
  const EventSystem* events = EventSystem::GetCurrent();
  const Selectable* focused = events ? events->GetSelected() : nullptr;
  answer["focused"] = focused ? Json(PathOf(focused->GetSceneObject())) : Json(nullptr);
  // Cloned controls share a path; the text tells them apart.
  const Text* label = focused ? focused->GetSceneObject().GetComponentInChildren<Text>() : nullptr;
  answer["focusedText"] = label ? Json(label->GetText()) : Json(nullptr);
  return answer;
}

Json CmdFrames(Driver& driver, const Json& request) {
  Json answer = Json::object();
  driver.AdvanceFrames(IntField(request, "n", 0, MAX_FRAMES_PER_REQUEST));
  answer["frame"] = Time::FrameCount();
  return answer;
}

Json CmdSeconds(Driver& driver, const Json& request) {
  Json answer = Json::object();
  const double s = NumberField(request, "s");
  const double frames = std::ceil(s / driver.GetStep() - 1e-6);
  if (s < 0 || frames > MAX_FRAMES_PER_REQUEST) {
    // As many seconds as the most frames a request may advance at this step.
    const double most = MAX_FRAMES_PER_REQUEST * static_cast<double>(driver.GetStep());
    throw RequestError("field 's' must be a number from 0 to " + fmt::format("{:g}", most) + " (" + std::to_string(MAX_FRAMES_PER_REQUEST) +
                       " frames of the step)");
  }
  driver.AdvanceFrames(static_cast<int>(frames));
  answer["frame"] = Time::FrameCount();
  return answer;
}

Json CmdStep(Driver& driver, const Json& request) {
  Json answer = Json::object();
  const double dt = NumberField(request, "dt");
  if (!(dt > 0 && dt <= 60)) throw RequestError("field 'dt' must be above 0 and at most 60 seconds");
  // The step is a float: a step too small for one would be 0, and time would stand still.
  if (!(static_cast<float>(dt) > 0)) throw RequestError("field 'dt' is too small: it would be a step of 0 seconds");
  driver.SetStep(static_cast<float>(dt));
  answer["dt"] = driver.GetStep();
  return answer;
}

}  // namespace

std::vector<Driver::Command> TimeCommands() {
  return {
      {"state", CmdState},
      {"frames", CmdFrames},
      {"seconds", CmdSeconds},
      {"step", CmdStep},
  };
}

}  // namespace app
