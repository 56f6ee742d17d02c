#include "app/Driver.h"

#include <iostream>
#include <stdexcept>

#include "app/DriverCommands.h"
#include "app/DriverFields.h"

namespace app {

Driver::Driver(Hooks hooks) : hooks(std::move(hooks)) {
  for (auto group : {TimeCommands, InputCommands, LookingCommands, GameCommands, DeviceCommands, StoreAndServicesCommands}) {
    for (const Command& command : group()) commands.push_back(command);
  }
}

void Driver::AdvanceFrames(int count) {
  // The game may quit itself (Back on the main menu): no frame runs after that.
  for (int i = 0; i < count && !quit && !engine::Engine::IsQuitRequested(); ++i) {
    engine::Engine::Frame(step);
    if (hooks.render) hooks.render();
  }
}

Json Driver::Handle(const std::string& line) {
  try {
    // Every line is answered, so that a script can pair answers with its lines by counting.
    if (line.find_first_not_of(" \t\r") == std::string::npos) throw RequestError("an empty line is not a request");
    const Json request = ParseRequest(line);
    if (!request.is_object()) throw RequestError("a request must be a JSON object");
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
  for (const Command& command : commands) {
    if (cmd == command.name) return command.handle(*this, request);
  }
  throw RequestError("unknown command '" + cmd + "'");
}

int Driver::Run(const LineSource& source, std::ostream& out, const std::function<void()>& idle) {
  std::string line;
  // The game itself can end too (Back on the first menu screen quits).
  while (!quit && !engine::Engine::IsQuitRequested()) {
    const Input input = source(line);
    if (input == Input::END) break;
    if (input == Input::WAIT) {
      if (idle) idle();
      continue;
    }
    out << Handle(line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
  }
  return 0;
}

bool Driver::ReadLine(std::istream& in, std::string& line) {
  // A line longer than a request may be is kept only up to one byte past the limit (enough for
  // Handle to refuse it), however long it goes on: memory stays bounded.
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    if (c == '\n') return true;
    if (line.size() <= MAX_REQUEST_BYTES) line.push_back(static_cast<char>(c));
  }
  in.setstate(std::ios::eofbit);
  return !line.empty();
}

int Driver::Run(std::istream& in, std::ostream& out) {
  return Run([&in](std::string& line) { return ReadLine(in, line) ? Input::LINE : Input::END; }, out);
}

}  // namespace app
