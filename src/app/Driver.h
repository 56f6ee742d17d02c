#pragma once
// The headless driver: JSON lines in, one answer line each out. The same protocol drives the
// windowed game (swerve --driver). docs/driver.md documents it.
//
// Every command is a named handler in a table, grouped by concern in DriverCommands.h (time,
// input, looking, game, device, store and services); all of them read their fields through
// DriverFields.h. To add a command: write its handler in the group it belongs to, list it in that
// group's table, and document it in docs/driver.md.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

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
    // The share of the window's pixels its last frame's 3D view was drawn at; empty when there
    // is no window.
    std::function<float()> drawnRenderScale;
    // Makes the window W by H pixels, the screen following it (the "resize" command); empty on
    // success, otherwise why not. Empty function: there is no window and the screen takes the size.
    std::function<std::string(int, int)> resizeWindow;
    // Gives the window's screen this density (dots per inch) from now on, in place of what the
    // display reports (the "resize" command's dpi); empty when there is no window.
    std::function<void(float)> setDensity;
    // Gives the window's screen these safe-area insets (left, top, right, bottom, pixels) from now
    // on, as a phone with a notch reports them; empty when there is no window.
    std::function<void(Vec4)> setSafeInsets;
  };

  // A command: its name in "cmd" and the handler that carries it out and fills the answer
  // (without "ok"); a handler throws RequestError for a request it cannot carry out.
  using Handler = Json (*)(Driver& driver, const Json& request);
  struct Command {
    const char* name;
    Handler handle;
  };

  // Where request lines come from: LINE fills line, WAIT has none yet (the driver idles), END
  // has no more.
  enum class Input { LINE, WAIT, END };
  using LineSource = std::function<Input(std::string& line)>;

  explicit Driver(Hooks hooks);

  // Handles one request line and returns its answer.
  Json Handle(const std::string& line);
  // Answers every request line until the source ends, "quit" arrives or the game quits; idle
  // runs while the source has no line yet. The one line loop of the headless and the windowed
  // driver.
  int Run(const LineSource& source, std::ostream& out, const std::function<void()>& idle = {});
  // Run on a stream of lines (the headless driver on standard input).
  int Run(std::istream& in, std::ostream& out);
  // Reads the next line (false at the end): a line over the request limit comes back cut one
  // byte past it, and the rest of it is skipped.
  static bool ReadLine(std::istream& in, std::string& line);
  bool QuitRequested() const { return quit; }

  // For the handlers.
  const Hooks& GetHooks() const { return hooks; }
  // Advances count frames at the fixed step (rendering each with a window); stops when the game
  // quits.
  void AdvanceFrames(int count);
  float GetStep() const { return step; }
  void SetStep(float seconds) { step = seconds; }
  // A finger id for a tap that no test or script uses.
  int NextTapFinger() { return nextTapFinger++; }
  void RequestQuit() { quit = true; }

 private:
  Json Dispatch(const Json& request);

  Hooks hooks;
  std::vector<Command> commands;
  float step = 1.0f / 60.0f;
  int nextTapFinger = 1000;
  bool quit = false;
};

}  // namespace app
