#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace app {

namespace {

// 64 bits on every target: a seed reaches 4294967295, more than a 32-bit long holds.
std::int64_t ParseNumber(const std::string& option, const std::string& text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" + text + "'");
  }
  return value;
}

}  // namespace

const char* Usage() {
  return "usage: swerve [--windowed | --fullscreen] [--size WxH] [--headless | --driver]\n"
         "              [--data-dir DIR] [--seed N] [--scene N] [--screenshot FILE --frames N]\n"
         "  --headless   no window: JSON-lines driver on standard input and output (docs/driver.md)\n"
         "  --driver     the same protocol, with the window open\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
      const std::size_t x = size.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size needs WIDTHxHEIGHT, not '" + size + "'");
      line.width = static_cast<int>(ParseNumber("--size", size.substr(0, x), 64, 16384));
      line.height = static_cast<int>(ParseNumber("--size", size.substr(x + 1), 64, 16384));
    } else if (arg == "--data-dir") {
      line.dataDir = value();
      if (line.dataDir.empty()) throw std::invalid_argument("--data-dir needs a folder");
    } else if (arg == "--seed") {
      line.seed = static_cast<unsigned>(ParseNumber("--seed", value(), 0, std::numeric_limits<std::uint32_t>::max()));
    } else if (arg == "--scene") {
      line.scene = static_cast<int>(ParseNumber("--scene", value(), 0, 1000));
    } else if (arg == "--screenshot") {
      line.screenshot = value();
    } else if (arg == "--frames") {
      line.frames = static_cast<int>(ParseNumber("--frames", value(), 1, 1000000));
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else {
      throw std::invalid_argument("unknown option '" + arg + "'");
    }
  }
  if (!line.screenshot.empty() && line.frames == 0) line.frames = 1;
  return line;
}

}  // namespace app
