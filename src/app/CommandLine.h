#pragma once
// The command line of the game.

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class RunMode { WINDOW, HEADLESS, DRIVER };

struct CommandLine {
  RunMode mode = RunMode::WINDOW;
  std::string dataDir;  // empty: the per-user folder
  std::optional<unsigned> seed;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  std::string screenshot;  // with frames: write a PNG after that many frames and quit
  int frames = 0;
  int scene = 0;
  bool help = false;
};

// Parses the arguments (without the program name); throws std::invalid_argument naming the fault.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace app
