#pragma once
// The headless driver: JSON lines on standard input, one answer line each on standard output.
// The same protocol drives the windowed game (swerve --driver). docs/driver.md documents it.

#include <functional>
#include <iosfwd>
#include <string>

#include "engine/core/Engine.h"
#include "platform/Json.h"

namespace app {

class Driver {
 public:
  struct Hooks {
    // Draws the current frame (windowed only).
    std::function<void()> render;
    // Writes a PNG of the current frame; empty when there is no window.
    std::function<bool(const std::string&)> screenshot;
    // Starts the game afresh (the "restart" command): engine, static state, first scene.
    std::function<void()> restart;
  };

  explicit Driver(Hooks hooks);

  // Handles one request line and returns its answer.
  Json Handle(const std::string& line);
  // Reads requests until end of input or "quit"; returns the exit code.
  int Run(std::istream& in, std::ostream& out);
  bool QuitRequested() const { return quit; }

 private:
  Json Dispatch(const Json& request);
  void AdvanceFrames(int count);

  Hooks hooks;
  float step = 1.0f / 60.0f;
  int nextTapFinger = 1000;
  bool quit = false;
};

}  // namespace app
