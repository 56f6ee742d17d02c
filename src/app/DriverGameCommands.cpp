// The driver's commands of one concern. Game: starting runs as the menus do, the game's own state, restarting and quitting.
#include "app/DriverCommands.h"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "app/DriverFields.h"
#include "app/GameSnapshot.h"
#include "platform/SceneManager.h"

namespace app {

namespace {

// Frames "start" waits for the run scene before it gives up.
constexpr int START_WAIT_FRAMES = 10;

Json CmdStart(Driver& driver, const Json& request) {
  Json answer = Json::object();
  const bool endless = BoolField(request, "endless");
  std::optional<int> world;
  if (request.contains("world") && !request["world"].is_null()) world = IntField(request, "world");
  const std::string error = StartRun(endless, world);
  if (!error.empty()) throw RequestError(error);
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
      {"game", CmdGame},
      {"restart", CmdRestart},
      {"quit", CmdQuit},
  };
}

}  // namespace app
