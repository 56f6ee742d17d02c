// A driver request line of any bytes, handled by the real game in this process: the driver never
// ends the game or throws, and every answer is an object with "ok", and an "error" text when it
// is not ok. Requests that are sound but only slow (many frames at once, quitting) are skipped.
#include <cstdint>
#include <string>

#include "FuzzGame.h"
#include "app/Driver.h"
#include "app/GameSnapshot.h"
#include "engine/core/SceneRegistry.h"
#include "platform/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

// Frames one request may advance here; more are sound but would slow the search down.
constexpr double MAX_FRAMES = 30;

void StartGame() {
  fuzz::StartQuietGame();
  app::ResetGame();
  SceneManager::LoadScene(0);
  engine::SceneRegistry::Get().LoadPendingScene();
  engine::Engine::LayoutInterface();
}

bool TakesLong(const app::Driver& driver, const std::string& line) {
  const Json request = Json::parse(line, nullptr, false);
  if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) return false;
  const std::string cmd = request["cmd"];
  if (cmd == "quit") return true;
  const auto number = [&](const char* name) {
    const auto found = request.find(name);
    return found != request.end() && found->is_number() ? found->get<double>() : 0.0;
  };
  if (cmd == "frames") return number("n") > MAX_FRAMES;
  if (cmd == "seconds") return number("s") / driver.GetStep() > MAX_FRAMES;
  if (cmd == "ads") return number("delay") > 1.0;
  return false;
}

}  // namespace

// The game world lives as long as the fuzzing process and is never shut down, so what it holds at
// exit is no request's leak; libFuzzer still checks each request for leaks as it runs it.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (RegisterGameScenes(), StartGame(), true);
  static app::Driver driver({nullptr, nullptr, [] { StartGame(); }, nullptr, nullptr, nullptr, nullptr});
  (void)ready;
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (TakesLong(driver, line)) return 0;
  const Json answer = driver.Handle(line);
  if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) fuzz::Fail("an answer without ok");
  if (!answer["ok"].get<bool>() && !(answer.contains("error") && answer["error"].is_string())) fuzz::Fail("a refusal without an error");
  (void)answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  engine::Engine::TakeLogLines();
  return 0;
}
