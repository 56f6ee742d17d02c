// The game in a browser page: the same scenes, engine, store and driver as the desktop game, with
// the browser's main loop, the player's saves in IndexedDB, and the driver callable from script.
//
// The page (src/web/page/index.html) mounts IndexedDB at /data and loads it before main() runs;
// the assets are packed at /assets. The page's address gives the command line: "?seed=3&driver"
// is "--seed 3 --driver".
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <locale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/GameStartup.h"
#include "engine/core/Engine.h"
#include "engine/core/PreferenceStore.h"
#include "engine/sdl/FrontEnd.h"
#include "engine/sdl/PassTimer.h"
#include "platform/Application.h"
#include "scenes/SoundBank.h"
#include "web/PageSaveJournal.h"

namespace {

constexpr const char* DATA_DIR = "/data";
constexpr const char* ASSET_DIR = "/assets";
// The longest frame the game simulates at once; a longer gap (a hidden tab) is cut.
constexpr double MAX_FRAME_SECONDS = 0.25;
// A desktop browser's CSS pixel is a 96th of an inch; the page's script says when the device's is
// otherwise (a phone's, about a 160th).
constexpr double DESKTOP_CSS_PIXELS_PER_INCH = 96.0;

// What the data folder holds now: the store's commit count and each file's size and time. When
// it changes, the page copies the folder to IndexedDB.
std::string DataFingerprint() {
  std::string print = std::to_string(engine::PreferenceStore::Get().GetCommitCount());
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(DATA_DIR, error)) {
    std::error_code ignored;
    const auto size = static_cast<unsigned long long>(entry.file_size(ignored));
    const auto time = static_cast<long long>(entry.last_write_time(ignored).time_since_epoch().count());
    print += '|' + entry.path().filename().string() + ':' + std::to_string(size) + ':' + std::to_string(time);
  }
  return print;
}

struct Page {
  explicit Page(app::GameStartup startup) : game(std::move(startup)) {}

  app::GameStartup game;
  engine::sdl::FrontEnd frontEnd;
  std::unique_ptr<app::Driver> driver;
  bool driven = false;
  double lastTime = 0;
  long frames = 0;  // frames the browser has called
  // Milliseconds in the game's step, in drawing and presenting, and from one frame's end to the
  // next one's start, since the measurement began.
  struct StepTimes {
    double game = 0, render = 0, between = 0;
  } stepTimes;
  double frameEnded = 0;
  std::string savedPrint;
  std::string answer;

  // Asks the page to copy the data folder to IndexedDB when something in it changed.
  void WriteBackIfChanged() {
    std::string print = DataFingerprint();
    if (print == savedPrint) return;
    savedPrint = std::move(print);
    EM_ASM({ if (Module.swerveWriteBack) Module.swerveWriteBack(); });
  }

  void Frame() {
    ++frames;
    const double started = emscripten_get_now();
    if (frameEnded > 0) stepTimes.between += started - frameEnded;
    frontEnd.PumpEvents();
    const double now = started / 1000.0;
    const double seconds = std::min(now - lastTime, MAX_FRAME_SECONDS);
    lastTime = now;
    // A driven page advances only through the driver's frames, as `swerve --driver` does.
    if (!driven) engine::Engine::Frame(static_cast<float>(seconds));
    const double stepped = emscripten_get_now();
    stepTimes.game += stepped - started;
    frontEnd.Render();
    frameEnded = emscripten_get_now();
    stepTimes.render += frameEnded - stepped;
    WriteBackIfChanged();
    if (engine::Engine::IsQuitRequested() || (driver && driver->QuitRequested())) {
      emscripten_cancel_main_loop();
      frontEnd.Close();
      engine::Engine::Shutdown();
      EM_ASM({ if (Module.swerveEnded) Module.swerveEnded(); });
    }
  }
};

Page* page = nullptr;

void PageFrame() { page->Frame(); }

}  // namespace

// One driver request line in, its answer line out (docs/driver.md): the page's
// `swerve.driver(line)` calls this.
extern "C" EMSCRIPTEN_KEEPALIVE const char* swerve_driver(const char* line) {
  if (!page || !page->driver) return R"({"ok":false,"error":"the game has not started"})";
  page->answer = page->driver->Handle(line ? line : "").dump(-1, ' ', false, Json::error_handler_t::replace);
  page->WriteBackIfChanged();
  return page->answer.c_str();
}

// The page's display (its script calls this at the start and after every resize): the device's
// pixels per CSS pixel, CSS pixels per inch on this device, and the CSS safe-area insets (notches,
// rounded corners) in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void swerve_set_display(double pixelRatio, double cssPixelsPerInch, double left, double top, double right,
                                                        double bottom) {
  if (!page) return;
  const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
  const double perInch = cssPixelsPerInch > 0 ? cssPixelsPerInch : DESKTOP_CSS_PIXELS_PER_INCH;
  page->frontEnd.SetDensity(static_cast<float>(ratio * perInch));
  page->frontEnd.SetSafeInsets(Vec4(left, top, right, bottom) * static_cast<float>(ratio));
}

// Where the frames' time goes, for measurements (tests/web/measure.mjs). mode 1 starts counting,
// mode 2 as well with each pass of the renderer finished before the next starts and timed; mode 0
// stops and answers the times since the start as a JSON object of milliseconds per frame: in the
// game's step, in drawing and presenting, between frames (the browser's own work on the page's
// thread, and waiting for the display), by pass when they were timed, and the frames counted.
extern "C" EMSCRIPTEN_KEEPALIVE const char* swerve_frame_times(int mode) {
  static long firstFrame = 0;
  static std::string times;
  if (!page) return "{}";
  page->frontEnd.SetPassTiming(mode == 2);
  if (mode != 0) {
    page->frontEnd.TakePassTimes();
    firstFrame = page->frames;
    page->stepTimes = {};
    return "{}";
  }
  const long frames = std::max(1L, page->frames - firstFrame);
  const double perFrame = 1.0 / static_cast<double>(frames);
  Json booked = {{"game step", page->stepTimes.game * perFrame}, {"drawing and presenting", page->stepTimes.render * perFrame},
                 {"between frames", page->stepTimes.between * perFrame}};
  for (const engine::sdl::PassTime& pass : page->frontEnd.TakePassTimes()) {
    const std::string name = pass.name.substr(0, pass.name.find(':'));
    booked[name] = booked.value(name, 0.0) + pass.milliseconds * perFrame;
  }
  booked["frames"] = frames;
  times = booked.dump();
  return times.c_str();
}

int main(int argc, char** argv) {
  try {
    std::locale::global(std::locale(""));
  } catch (const std::runtime_error&) {
    std::cerr << "Swerve: the browser's locale is not known here; numbers use the default format\n";
  }
  app::CommandLine line;
  try {
    line = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::cerr << "swerve: " << error.what() << '\n';
    EM_ASM({ Module.swerveFailed(UTF8ToString($0)); }, error.what());
    return 2;
  }

  page = new Page(app::GameStartup(line, DATA_DIR, ASSET_DIR));
  page->game.Options().platform = RuntimePlatform::WEBGL;
  page->game.Options().echoLog = true;
  page->driven = line.mode == app::RunMode::DRIVER;
  if (!page->game.HasFirstScene()) {
    EM_ASM({ Module.swerveFailed("There is no scene " + $0 + "."); }, line.scene);
    return 2;
  }

  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  engine::sdl::WindowOptions window;
  window.width = std::max(64, static_cast<int>(cssWidth));
  window.height = std::max(64, static_cast<int>(cssHeight));
  // "?render-scale=50" fixes the 3D view's resolution for the page's session, over the options.
  if (line.renderScalePercent) window.renderScale = static_cast<float>(*line.renderScalePercent) / 100.0f;
  // A browser may draw every pixel on the CPU: on a phone's screen the 3D view is copied up pixel
  // for pixel from a whole fraction of it.
  window.wholePixelUpscale = true;
  page->game.Options().screenWidth = window.width;
  page->game.Options().screenHeight = window.height;
  // Each commit is recorded in localStorage too, until IndexedDB has it (a reload loses nothing).
  static PageSaveJournal journal;
  engine::PreferenceStore::Get().SetJournal(&journal);
  page->game.Start();
  if (!page->frontEnd.Open(window)) {
    EM_ASM({ Module.swerveFailed("The game could not draw in this page (WebGL 2 did not start)."); });
    engine::Engine::Shutdown();
    return 1;
  }
  // The canvas has the device's pixels, more than its size in the page on a phone; the controls
  // grow with the pixel ratio until a finger can press them.
  swerve_set_display(emscripten_get_device_pixel_ratio(), DESKTOP_CSS_PIXELS_PER_INCH, 0, 0, 0, 0);
  page->game.FollowWindow();
  page->frontEnd.SetClickSound(SoundBank::ButtonClick());
  // An address opens in a new tab that cannot reach back into the game's page.
  engine::Engine::SetUrlOpener([](const std::string& url) { EM_ASM({ Module.swerveOpenUrl(UTF8ToString($0)); }, url.c_str()); });
  // The phone's share sheet where the browser has one (navigator.share), else the clipboard.
  engine::Engine::SetSharer([](const std::string& text) {
    const int outcome = EM_ASM_INT({ return Module.swerveShare(UTF8ToString($0)); }, text.c_str());
    return outcome == 2 ? ShareOutcome::SHARE_SHEET : outcome == 1 ? ShareOutcome::COPIED : ShareOutcome::FAILED;
  });
  page->driver = std::make_unique<app::Driver>(app::Driver::Hooks{
      [] { page->frontEnd.PumpEvents(); page->frontEnd.Render(); },
      [](const std::string& path) { return page->frontEnd.SaveScreenshot(path); },
      [] { page->game.Restart(); },
      [] { return page->frontEnd.GetRenderScale(); },
      // The page lays out its canvas and the game follows it.
      [](int, int) { return std::string("the page sets the canvas's size: resize the browser's view instead"); },
      nullptr, nullptr});
  page->savedPrint = DataFingerprint();
  page->lastTime = emscripten_get_now() / 1000.0;
  EM_ASM({ if (Module.swerveStarted) Module.swerveStarted(); });
  // The browser calls a frame at each display refresh; main returns and the page lives on.
  emscripten_set_main_loop(PageFrame, 0, false);
  return 0;
}
