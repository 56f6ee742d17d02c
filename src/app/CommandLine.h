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
  // Frames a second at most in the window; unset: 60 when presenting does not wait for the
  // display, no cap when it does.
  std::optional<int> fps;
  // The 3D view drawn at this share of the window's pixels, in percent, and scaled up, for this
  // session over the player's choice on the options screen; unset: that choice.
  std::optional<int> renderScalePercent;
  // The date the game takes for today in place of the device's, "2027-01-02" (for tests).
  std::optional<std::string> date;
  bool help = false;
  bool version = false;
  std::string iconFile;  // write the game's icon as a PNG there and quit (the install's icon)
};

// Parses the arguments (without the program name); throws std::invalid_argument naming the fault.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();
// "swerve 1.2.3"
std::string VersionLine();

}  // namespace app
