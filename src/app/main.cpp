// The game's entry point: the window, or the JSON-lines driver with or without it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <locale>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/GameStartup.h"
#include "engine/core/Engine.h"
#include "platform/Application.h"

#ifdef SWERVE_HAS_FRONTEND
#include "engine/sdl/FrontEnd.h"
#include "engine/sdl/Screenshot.h"
#include "scenes/SoundBank.h"
#include "scenes/Sprites.h"
#endif

namespace {

// The longest frame the game simulates at once; a longer pause (a suspended laptop) is cut.
constexpr float MAX_FRAME_SECONDS = 0.25f;
constexpr float FIXED_STEP = 1.0f / 60.0f;
// The frame cap when presenting does not wait for the display: an idle menu then costs little.
constexpr int DEFAULT_FPS = 60;

// An empty variable counts as unset. With no XDG_DATA_HOME and HOME=/h the result is
// /h/.local/share/Swerve/swerve; with neither it is a folder relative to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/Swerve/swerve";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/Swerve/swerve";
  return "swerve-data";
}

// The assets beside the game (a build folder), or where the install put them relative to it;
// otherwise the build's own, with a warning.
std::string AssetDir(const char* argv0, [[maybe_unused]] std::vector<std::string>& warnings) {
  std::error_code error;
  // The link names the running program however it was called. Where it cannot be read, argv[0] is
  // resolved against the working directory instead. Both calls take the error code, so a failure
  // does not throw.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program = std::filesystem::absolute(argv0, error);
  const std::filesystem::path folder = program.parent_path();
  for (const std::filesystem::path& candidate : {folder / "assets", folder / SWERVE_INSTALLED_ASSETS}) {
    // A folder counts as the assets only when it holds config.json; an error while looking counts
    // as not found, and the next candidate is tried.
    if (std::filesystem::exists(candidate / "config.json", error)) return candidate.lexically_normal().string();
  }
#ifndef __EMSCRIPTEN__  // the WebAssembly game under node runs as node, and always uses the build's
  warnings.push_back("Engine: no assets in " + (folder / "assets").string() + " or " + (folder / SWERVE_INSTALLED_ASSETS).lexically_normal().string() +
                     "; using " + SWERVE_ASSET_DIR);
#endif
  return SWERVE_ASSET_DIR;
}

// Plays without a window: of the driver's hooks only the restart is given. The game has to be
// started before the driver takes its first request.
int RunHeadless(app::GameStartup& game) {
  game.Start();
  app::Driver driver({nullptr, nullptr, [&] { game.Restart(); }, nullptr, nullptr, nullptr, nullptr});
  const int code = driver.Run(std::cin, std::cout);
  engine::Engine::Shutdown();
  return code;
}

#ifdef SWERVE_HAS_FRONTEND
// Reads driver requests on a thread of its own, so that the window stays responsive.
class LineReader {
 public:
  LineReader() : thread([this] { Read(); }) { thread.detach(); }
  bool Next(std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    if (lines.empty()) return false;
    line = std::move(lines.front());
    lines.pop();
    return true;
  }
  // True only once the queue is drained as well, so requests read before the end of input are
  // still handed out.
  bool Ended() {
    std::lock_guard<std::mutex> lock(mutex);
    return ended && lines.empty();
  }

 private:
  void Read() {
    std::string line;
    while (app::Driver::ReadLine(std::cin, line)) {
      // The lock is taken after ReadLine returns, so a blocked read never holds up the window's
      // thread in Next or Ended.
      std::lock_guard<std::mutex> lock(mutex);
      lines.push(line);
    }
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
  }
  std::mutex mutex;
  std::queue<std::string> lines;
  bool ended = false;
  // Declared last on purpose: members are built in this order, and Read may run at once, so the
  // mutex, the queue and the flag must exist before the thread does.
  std::thread thread;
};

// Opens the window and then takes one of three ways: the driver, a fixed number of frames ending
// in a screenshot, or normal play until a quit is requested. The game starts before the window
// opens, with the size asked for, and FollowWindow lays it out again for the real one.
int RunWindow(app::GameStartup& game, const app::CommandLine& line) {
  engine::sdl::FrontEnd frontEnd;
  engine::sdl::WindowOptions window;
  window.width = line.width;
  window.height = line.height;
  window.fullscreen = line.fullscreen;
  // Without --render-scale the window follows the player's choice on the options screen.
  if (line.renderScalePercent) window.renderScale = static_cast<float>(*line.renderScalePercent) / 100.0f;
  window.icon = Sprites::AppIcon()->texture->GetPixels();
  window.iconSize = Sprites::APP_ICON_SIZE;
  game.Options().screenWidth = line.width;
  game.Options().screenHeight = line.height;
  game.Start();
  // The engine is already running here, so this early way out has to shut it down too.
  if (!frontEnd.Open(window)) {
    std::cerr << "Swerve: no window could be opened; run with --headless to play through the driver\n";
    engine::Engine::Shutdown();
    return 1;
  }
  game.FollowWindow();
  frontEnd.SetClickSound(SoundBank::ButtonClick());
  if (line.mode == app::RunMode::DRIVER) {
    app::Driver driver({[&] { frontEnd.PumpEvents(); frontEnd.Render(); },
                        [&](const std::string& path) { return frontEnd.SaveScreenshot(path); },
                        [&] { game.Restart(); },
                        [&] { return frontEnd.GetRenderScale(); },
                        [&](int width, int height) { return frontEnd.ResizeWindow(width, height); },
                        [&](float dpi) { frontEnd.SetDensity(dpi); },
                        [&](Vec4 insets) { frontEnd.SetSafeInsets(insets); }});
    LineReader reader;
    // Between requests the window stays live: events are read and the frame is drawn.
    driver.Run(
        [&](std::string& request) {
          if (reader.Next(request)) return app::Driver::Input::LINE;
          // Next comes before Ended. A line that arrives between the two calls leaves the queue
          // filled, so Ended answers false and the line is fetched on the next pass.
          return reader.Ended() ? app::Driver::Input::END : app::Driver::Input::WAIT;
        },
        std::cout,
        [&] {
          frontEnd.PumpEvents();
          frontEnd.Render();
          // Holds the idle loop to at most about 100 passes a second, at the price of up to
          // roughly 10 ms before a new request is noticed.
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
  } else if (!line.screenshot.empty()) {
    for (int i = 0; i < line.frames; ++i) {
      frontEnd.PumpEvents();
      // Each frame advances the game by the same step whatever the real time spent: 120 frames are
      // 2 seconds of play.
      engine::Engine::Frame(FIXED_STEP);
      frontEnd.Render();
    }
    const bool saved = frontEnd.SaveScreenshot(line.screenshot);
    if (!saved) std::cerr << "Swerve: could not write " << line.screenshot << '\n';
    frontEnd.Close();
    engine::Engine::Shutdown();
    return saved ? 0 : 1;
  } else {
    auto last = std::chrono::steady_clock::now();
    while (!engine::Engine::IsQuitRequested()) {
      frontEnd.PumpEvents();
      const auto now = std::chrono::steady_clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      // Set before the cut below, so time beyond the limit is dropped and not made up later: after
      // a pause of 3 seconds the game moves on by 0.25 seconds once.
      last = now;
      if (dt > MAX_FRAME_SECONDS) dt = MAX_FRAME_SECONDS;
      engine::Engine::Frame(dt);
      frontEnd.Render();
      // A frame rate from the command line wins. Without one, 0 is passed when presenting already
      // waits for the display, and 60 otherwise.
      frontEnd.WaitForNextFrame(line.fps.value_or(frontEnd.SwapWaitsForDisplay() ? 0 : DEFAULT_FPS));
    }
  }
  frontEnd.Close();
  engine::Engine::Shutdown();
  return 0;
}
#endif

}  // namespace

// Help, version and icon requests are answered before the data folder is created or the engine
// started. The exit code is 2 for a command line that cannot be used, an unknown scene included,
// and 1 when the data folder, the window or a picture file fails.
int main(int argc, char** argv) {
  // Numbers are grouped as the player's locale groups them; an unknown locale keeps the default.
  try {
    std::locale::global(std::locale(""));
  } catch (const std::runtime_error&) {
    std::cerr << "Swerve: the locale of the environment is not installed; numbers use the default format\n";
  }
  app::CommandLine line;
  try {
    line = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::cerr << "swerve: " << error.what() << '\n' << app::Usage();
    return 2;
  }
  if (line.help) {
    std::cout << app::Usage();
    return 0;
  }
  if (line.version) {
    std::cout << app::VersionLine() << '\n';
    return 0;
  }
  if (!line.iconFile.empty()) {
#ifdef SWERVE_HAS_FRONTEND
    const auto& icon = *Sprites::AppIcon()->texture;
    return engine::sdl::Screenshot::WritePng(line.iconFile, icon.GetPixels(), icon.GetWidth(), icon.GetHeight()) ? 0 : 1;
#else
    std::cerr << "swerve: this build cannot write pictures\n";
    return 1;
#endif
  }

  const std::string dataDir = line.dataDir.empty() ? DefaultDataDir() : line.dataDir;
  std::error_code error;
  // A folder that already exists is no error here, so first and later launches take the same path.
  std::filesystem::create_directories(dataDir, error);
  if (error || !std::filesystem::is_directory(dataDir)) {
    std::cerr << "swerve: cannot use the data folder '" << dataDir << "'\n";
    return 1;
  }
  std::vector<std::string> assetWarnings;
  app::GameStartup game(line, dataDir, AssetDir(argv[0], assetWarnings));
  game.Options().startWarnings = assetWarnings;
  // Can only be asked once the GameStartup exists, because its constructor registers the scenes.
  if (!game.HasFirstScene()) {
    std::cerr << "swerve: there is no scene " << line.scene << '\n';
    return 2;
  }

  if (line.mode == app::RunMode::HEADLESS) {
    game.Options().platform = RuntimePlatform::HEADLESS;
    game.Options().echoLog = false;
    return RunHeadless(game);
  }
#ifdef SWERVE_HAS_FRONTEND
  game.Options().platform = RuntimePlatform::LINUX;
  // The echo is off in driver mode, where standard output carries the driver's answers. Like the
  // platform, it must be set before the game starts, since the start hands these options to the
  // engine.
  game.Options().echoLog = line.mode != app::RunMode::DRIVER;
  return RunWindow(game, line);
#else
  std::cerr << "Swerve: this build has no window; starting headless (JSON lines on standard input)\n";
  game.Options().platform = RuntimePlatform::HEADLESS;
  game.Options().echoLog = false;
  return RunHeadless(game);
#endif
}
