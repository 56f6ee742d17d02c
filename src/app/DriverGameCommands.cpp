// The driver's commands of one concern. Game: starting runs as the menus do, playing a run's
// record again, the game's own state, restarting and quitting.
#include "app/DriverCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/DriverFields.h"
#include "app/GameSnapshot.h"
#include "content/Global.h"
#include "content/World.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "helpers/SceneIndex.h"
#include "menus/MenuNavigator.h"
#include "platform/Calendar.h"
#include "platform/SceneManager.h"
#include "run/DailyRun.h"
#include "run/RunRecord.h"
#include "run/RunRecorder.h"

namespace app {

namespace {

// Frames "start" waits for the run scene before it gives up.
constexpr int START_WAIT_FRAMES = 10;

// The run asked for: the day's daily run, or a run of a mode and a world.
void StartAskedRun(const Json& request) {
  if (request.contains("daily") && BoolField(request, "daily")) {
    if (request.contains("endless") || request.contains("world")) {
      throw RequestError("a daily run takes its world and mode from the date: 'daily' goes without 'endless' and 'world'");
    }
    StartDailyRun();
    return;
  }
  const bool endless = BoolField(request, "endless");
  std::optional<int> world;
  if (request.contains("world") && !request["world"].is_null()) world = IntField(request, "world");
  const std::string error = StartRun(endless, world);
  if (!error.empty()) throw RequestError(error);
}

Json CmdStart(Driver& driver, const Json& request) {
  Json answer = Json::object();
  StartAskedRun(request);
  bool ran = false;
  for (int i = 0; i < START_WAIT_FRAMES && !RunHasStarted() && RunStartFailure().empty(); ++i) {
    driver.AdvanceFrames(1);
    ran = ran || RunSceneLoaded();
  }
  if (!RunHasStarted()) {
    std::string reason = RunStartFailure();
    if (reason.empty() && ran) {
      reason = "the run ended in its first frame: a step of " + fmt::format("{:g}", driver.GetStep()) +
               " seconds is longer than the run lasted (set a shorter step)";
    }
    throw RequestError(reason.empty() ? "the run scene did not start" : "the run scene did not start: " + reason);
  }
  answer["game"] = DescribeGame();
  return answer;
}

std::shared_ptr<const RunRecord> ReadRecord(const Json& request) {
  try {
    auto record = std::make_shared<const RunRecord>(RunRecord::FromJson(Field(request, "record")));
    if (record->frameSteps.empty()) throw RunRecord::Invalid("the record holds no frame");
    return record;
  } catch (const RunRecord::Invalid& invalid) {
    throw RequestError(std::string("the record cannot be played: ") + invalid.what());
  }
}

// Loads the run scene for the record, as the menus load a run of its world and mode.
void LoadReplay(const std::shared_ptr<const RunRecord>& record, int frames) {
  Global::world = record->world ? &World::GetWorld(*record->world) : nullptr;
  RunRecorder::RequestReplay(record, frames);
  engine::Lifecycle::Get().MarkFailures();
  if (record->daily) {
    // The record was read, so its date is a date; what is kept of the days stays as it is.
    DailyRun::Prepare(DailyRun::Of(*Calendar::Parse(*record->daily)));
    SceneManager::LoadScene(RUN_SCENE_INDEX);
  } else if (record->endless) {
    MenuNavigator::LoadEndlessGame(record->world.has_value());
  } else {
    MenuNavigator::LoadTrackGame();
  }
}

// Plays a record again from the start of its run, each frame at its recorded step: to the end of
// the record, or for the first "frames" frames (the run then goes on under the driver).
Json CmdReplay(Driver& driver, const Json& request) {
  const std::shared_ptr<const RunRecord> record = ReadRecord(request);
  const int playable = record->FramesToPlay();
  const int toPlay = std::min(IntField(request, "frames", playable, 0, static_cast<int>(RunRecord::MAX_FRAMES)), playable);
  LoadReplay(record, toPlay);
  // The frame that loads the run scene, at the driver's step: the run's own frames follow.
  driver.AdvanceFrames(1);
  const std::shared_ptr<const RunRecord> before = RunRecorder::GetLastRecord();
  if (!RunRecorder::Get() || engine::Lifecycle::Get().FailuresSinceMark() > 0) {
    const std::string reason = engine::Lifecycle::Get().FirstFailureSinceMark();
    throw RequestError(reason.empty() ? "the run scene did not start" : "the run scene did not start: " + reason);
  }
  int played = 0;
  while (played < toPlay && RunRecorder::Get()) {
    engine::Engine::Frame(record->StepOfFrame(played++));
    if (driver.GetHooks().render) driver.GetHooks().render();
  }
  const std::shared_ptr<const RunRecord>& after = RunRecorder::GetLastRecord();
  const bool ended = after != before && after && after->outcome.end != RunRecord::End::ABANDONED;
  Json answer = Json::object();
  answer["frames"] = played;
  answer["ended"] = ended;
  answer["outcome"] = ended ? after->ToJson()["outcome"] : Json(nullptr);
  answer["game"] = DescribeGame();
  return answer;
}

Json CmdGame(Driver& /*driver*/, const Json& /*request*/) { return DescribeGame(); }

Json CmdRestart(Driver& driver, const Json& /*request*/) {
  Json answer = Json::object();
  if (!driver.GetHooks().restart) throw RequestError("restart is not available");
  driver.GetHooks().restart();
  answer["scene"] = SceneManager::GetActiveSceneIndex();
  return answer;
}

Json CmdQuit(Driver& driver, const Json& /*request*/) {
  driver.RequestQuit();
  return Json::object();
}

}  // namespace

std::vector<Driver::Command> GameCommands() {
  return {
      {"start", CmdStart},
      {"replay", CmdReplay},
      {"game", CmdGame},
      {"restart", CmdRestart},
      {"quit", CmdQuit},
  };
}

}  // namespace app
