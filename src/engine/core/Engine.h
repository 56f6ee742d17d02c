#pragma once
// The engine: owns the frame loop and the state behind the platform facades. The front end
// (window) and the headless driver both run the game through it.
//
// A frame, in this order:
//   1. input      queued key, touch and pointer events become this frame's input; the event
//                 system delivers interface presses and clicks, then the focus takes the arrow,
//                 Return and Space presses it uses (so a click acts before updates)
//   2. starts     Start of every component that has not started yet
//   3. updates    Update of every active component
//   4. animation  animators advance by scaled time (their events fire here), then per-frame
//                 routines run, then the services that count real time (the rewarded video,
//                 the game services, the store's notice)
//   5. physics    flying bodies move by scaled time
//   6. destroys   objects destroyed during the frame go
//   7. scene load a requested scene replaces the current one
//   8. layout     the interface is laid out for drawing, and for the next frame's hit tests
// Rendering follows, in the front end.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Input.h"

namespace engine {

struct EngineOptions {
  std::string dataDir;    // the preference store, analytics and local leaderboards live here
  std::string assetDir;   // config.json and fonts
  unsigned seed = 0;      // 0: seeded from the clock
  bool seeded = false;
  RuntimePlatform platform = RuntimePlatform::HEADLESS;
  int screenWidth = 1280;
  int screenHeight = 720;
  float dpi = 96.0f;
  Vec4 safeInsets{0.0f};  // the safe area's distances from the left, top, right and bottom edges
  // Log and continue when a component hook throws (the game); tests leave it off to fail loudly.
  bool catchComponentErrors = false;
  // Echo log lines to standard error.
  bool echoLog = true;
  // What the set-up before the engine found amiss (assets looked for in vain), logged as warnings
  // when the engine starts.
  std::vector<std::string> startWarnings;
};

class Engine {
 public:
  // Starts the engine: shuts down a running one first, reads the config, runs every engine
  // reset (StaticState::ENGINE), applies the options, seeds the generator and opens the
  // preference store, analytics and the local game services in the data folder.
  static void Start(const EngineOptions& options);
  // Destroys every object and template and closes the store, analytics and the local game
  // services; the scene and template registrations stay, and the singletons keep their state
  // until the next Start resets them.
  static void Shutdown();
  static bool IsRunning();
  static const EngineOptions& GetOptions();

  // Runs one frame of unscaledDeltaTime seconds (see the order above).
  static void Frame(float unscaledDeltaTime);
  // Lays out the interface now (the frame does it at its end).
  static void LayoutInterface();

  // Application events, delivered to every active component at once.
  static void SetFocus(bool hasFocus);
  static void SetBackground(bool inBackground);
  static bool HasFocus();
  static bool IsInBackground();

  static void SetScreenSize(int width, int height, float dpi);
  // The part of the screen clear of notches and rounded corners, as distances from the left,
  // top, right and bottom edges in pixels (all 0: the whole screen). The interface keeps to it.
  static void SetSafeInsets(Vec4 insets);
  // UNKNOWN follows the screen's shape (wider than tall is landscape left).
  static void SetDeviceOrientation(DeviceOrientation orientation);

  // Input for the next frame, queued by the front end or the driver.
  static void QueueKey(KeyCode key, bool down);
  // A finger (or the mouse as finger -1) lands, moves, or lifts; stationary fingers need no event.
  static void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
  // The mouse wheel turned over a position by steps notches, up positive (scroll views scroll).
  static void QueueWheel(Vec2 position, float steps);
  // The horizontal axis of a game controller, -1 to 1 (0 when centred).
  static void SetControllerAxis(float value);

  enum class LogLevel { INFO, WARNING, ERROR };
  struct LogEntry {
    LogLevel level;
    std::string text;
  };
  // "info", "warning", "error".
  static const char* LogLevelName(LogLevel level);
  // Log lines written since the last call, without their level.
  static std::vector<std::string> TakeLogLines();
  // The same with their levels (the driver reports both).
  static std::vector<LogEntry> TakeLogEntries();
  // Every log line also goes to this sink, when set, as standard error shows it: warnings and
  // errors start with "warning: " and "error: ", so that the levels stay apart in the output.
  static void SetLogSink(std::function<void(const std::string&)> sink);
  static void WriteLog(const std::string& line, LogLevel level = LogLevel::INFO);

  // Called by Application::OpenURL; the front end opens the address, headless only logs it.
  static void SetUrlOpener(std::function<void(const std::string&)> opener);
  static void OpenUrl(const std::string& url);
  // Every address the game asked to open since the engine started, oldest first.
  static const std::vector<std::string>& GetOpenedUrls();
  // Called by Application::ShareText; the front end hands the text to the clipboard or the
  // share sheet, headless has neither (FAILED) and only logs it.
  static void SetSharer(std::function<ShareOutcome(const std::string&)> sharer);
  static ShareOutcome ShareText(const std::string& text);
  // Every text the game asked to share since the engine started, oldest first.
  static const std::vector<std::string>& GetSharedTexts();
  static void RequestQuit();
  static bool IsQuitRequested();
};

}  // namespace engine
