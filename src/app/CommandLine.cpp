/*
 * Turns the program's arguments into a CommandLine record and supplies the help and version texts.
 * The parser walks the arguments once from left to right, starting from the record's defaults and
 * overwriting a field for each option it meets. Numeric values go through one range-checking
 * helper, so a bad number and an unknown option both end in std::invalid_argument and no
 * half-filled record gets out. Nothing is printed or started here: help, version and icon requests
 * are only noted in the record for the caller to act on.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/Calendar.h"

namespace app {

namespace {

// 64 bits on every target: a seed reaches 4294967295, more than a 32-bit long holds.
std::int64_t ParseNumber(const std::string& option, const std::string& text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  // from_chars skips no leading blanks and accepts no plus sign, so " 5" and "+5" are refused
  // along with the empty text.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "60fps" parses as 60 but stops at the f. A number
  // too big for 64 bits comes back as an error, not as a wrapped value.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" + text + "'");
  }
  return value;
}

}  // namespace

// The ranges and defaults in this text are typed by hand, so a change to a limit in
// ParseCommandLine or to a default in CommandLine must be repeated here.
const char* Usage() {
  return "usage: swerve [--windowed | --fullscreen] [--size WxH] [--fps N] [--render-scale P] [--headless | --driver]\n"
         "              [--data-dir DIR] [--seed N] [--date YYYY-MM-DD] [--scene N] [--screenshot FILE --frames N]\n"
         "              [--version] [--write-icon FILE] [--help]\n"
         "\n"
         "A 3D lane racer: steer your car between the lanes of a road while rows of obstacles come at it.\n"
         "\n"
         "options:\n"
         "  --windowed, --fullscreen  a window (the default) or the whole screen\n"
         "  --size WxH         the window's size in pixels (default 1280x720; taller than wide plays upright)\n"
         "  --fps N            at most N frames a second (default 60 unless the display paces the frames)\n"
         "  --render-scale P   draw the 3D view at P percent of the window's pixels, 25 to 100, and scale\n"
         "                     it up: for devices too slow to fill every pixel. For this session only, over\n"
         "                     Options > 3D resolution (default: that choice, at first Full)\n"
         "  --headless         no window: the JSON-lines driver on standard input and output (docs/driver.md)\n"
         "  --driver           the same protocol, with the window open\n"
         "  --data-dir DIR     keep the player's progress in DIR instead of the per-user data folder\n"
         "  --seed N           seed the game's random numbers (the same rows every run)\n"
         "  --date YYYY-MM-DD  take this date for today in place of the device's (which daily run is played)\n"
         "  --scene N          start in scene N (0 the menus, 1 a run)\n"
         "  --screenshot FILE  write a PNG of the window after --frames N frames (default 1) and quit\n"
         "  --version          print the version and quit\n"
         "  --write-icon FILE  write the game's icon as a PNG and quit\n"
         "  --help, -h         print this and quit\n"
         "\n"
         "controls:\n"
         "  change lane        Left/Right or A/D, a tap on the left or right half, a controller's d-pad or stick\n"
         "  pause, resume      Space, Escape or Return, the pause button, a controller's start\n"
         "  buttons            arrows or d-pad move the bright frame; Return, Space or A press; Escape or B go back\n"
         "\n"
         "data folder: $XDG_DATA_HOME/Swerve/swerve, or ~/.local/share/Swerve/swerve (prefs.db, analytics.jsonl,\n"
         "leaderboards.json)\n";
}

std::string VersionLine() { return std::string("swerve ") + SWERVE_VERSION; }

// When options conflict or repeat, the last one wins: "--headless --driver" gives DRIVER. Asking
// for help does not stop the parsing, so "--help --bogus" still throws.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on to the value, so the loop's own step then passes it. The next argument is taken
    // whatever it looks like: "--data-dir --headless" names a folder "--headless". arg stays bound
    // to the option itself, which keeps the error message right.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--headless") {
      line.mode = RunMode::HEADLESS;
    } else if (arg == "--driver") {
      line.mode = RunMode::DRIVER;
    } else if (arg == "--windowed") {
      line.fullscreen = false;
    } else if (arg == "--fullscreen") {
      line.fullscreen = true;
    } else if (arg == "--size") {
      const std::string& size = value();
      // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so
      // "800x600x2" leaves "600x2", which ParseNumber refuses.
      const std::size_t x = size.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size needs WIDTHxHEIGHT, not '" + size + "'");
      line.width = static_cast<int>(ParseNumber("--size", size.substr(0, x), 64, 16384));
      line.height = static_cast<int>(ParseNumber("--size", size.substr(x + 1), 64, 16384));
    } else if (arg == "--data-dir") {
      line.dataDir = value();
      // An empty dataDir stands for the per-user folder, so accepting "" would silently use the
      // player's own progress.
      if (line.dataDir.empty()) throw std::invalid_argument("--data-dir needs a folder");
    } else if (arg == "--seed") {
      // The lower bound refuses "-1", which the cast would otherwise wrap to a huge seed.
      line.seed = static_cast<unsigned>(ParseNumber("--seed", value(), 0, std::numeric_limits<std::uint32_t>::max()));
    } else if (arg == "--scene") {
      line.scene = static_cast<int>(ParseNumber("--scene", value(), 0, 1000));
    } else if (arg == "--screenshot") {
      line.screenshot = value();
    } else if (arg == "--frames") {
      line.frames = static_cast<int>(ParseNumber("--frames", value(), 1, 1000000));
    } else if (arg == "--render-scale") {
      line.renderScalePercent = static_cast<int>(ParseNumber("--render-scale", value(), 25, 100));
    } else if (arg == "--date") {
      const std::string& date = value();
      if (!Calendar::Parse(date)) throw std::invalid_argument("--date needs a date written as 2027-01-02, not '" + date + "'");
      line.date = date;
    } else if (arg == "--fps") {
      line.fps = static_cast<int>(ParseNumber("--fps", value(), 1, 1000));
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--write-icon") {
      line.iconFile = value();
    } else {
      // Whole arguments are compared, so "--fps=30" and stray words end here too.
      throw std::invalid_argument("unknown option '" + arg + "'");
    }
  }
  // Done after the loop because --frames may stand before or after --screenshot. 0 can only mean
  // that it was not given, since the parser accepts nothing below 1.
  if (!line.screenshot.empty() && line.frames == 0) line.frames = 1;
  return line;
}

}  // namespace app
