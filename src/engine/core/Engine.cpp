/*
 * Runs the game's life from start to shutdown and drives the other singletons through each frame.
 * The run's own state sits in one EngineState, reached through State(): the options, the focus and
 * background flags, the log and the records of opened addresses and shared texts. Input and screen
 * values pass straight on to InputState, where the next frame finds them. Log lines, addresses and
 * texts are recorded first and then handed to the host's callback, if one is set.
 */
#include "engine/core/Engine.h"

#include <chrono>
#include <filesystem>
#include <iostream>

#include "engine/core/AnalyticsLog.h"
#include "engine/core/AnimationSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/ConfigFile.h"
#include "engine/core/InputState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/LocalGameServices.h"
#include "engine/core/Physics.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/StoreNotice.h"
#include "engine/core/UiSystem.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/StaticState.h"

namespace engine {

namespace {

// Start resets the flags and lists, but leaves logSink, urlOpener and sharer alone, so callbacks
// the host has set serve across restarts.
struct EngineState {
  EngineOptions options;
  bool running = false;
  bool focus = true;
  bool background = false;
  bool quitRequested = false;
  std::vector<Engine::LogEntry> logLines;
  std::function<void(const std::string&)> logSink;
  std::function<void(const std::string&)> urlOpener;
  std::vector<std::string> openedUrls;
  std::function<ShareOutcome(const std::string&)> sharer;
  std::vector<std::string> sharedTexts;
};

EngineState& State() {
  // Built on first use, so a setter may be called before Start, even while other statics are still
  // being set up.
  static EngineState state;
  return state;
}

// The log keeps this many unread lines for the driver; older ones are dropped.
constexpr std::size_t MAX_KEPT_LOG_LINES = 1000;

}  // namespace

void Engine::Start(const EngineOptions& options) {
  if (State().running) Shutdown();
  EngineState& state = State();
  state.options = options;
  state.focus = true;
  state.background = false;
  state.quitRequested = false;
  // Cleared before the warnings below are written, or the driver would never get them.
  state.logLines.clear();
  state.openedUrls.clear();
  state.sharedTexts.clear();
  state.running = true;
  for (const std::string& warning : options.startWarnings) Log::Warning(warning);
  // The error_code overload returns false for a folder that cannot be examined, where the plain
  // one could throw and stop the start.
  if (std::error_code missing; !std::filesystem::is_directory(options.assetDir, missing)) {
    Log::Warning("Engine: the asset folder " + options.assetDir + " is missing; the game runs without its config and fonts");
  }
  // The config first: a reset may take its start value from it (the sound's volume).
  ConfigFile::Get().Load(options.assetDir + "/config.json");
  // Each singleton registered its own reset where it is defined (clock, input, interface, render
  // settings, sound, rewarded videos, the store's notice); what needs the options is set up below.
  StaticState::ResetAll(StaticState::ENGINE);
  // The options go in after the reset, which could otherwise put default values back over them.
  Lifecycle::Get().catchComponentErrors = options.catchComponentErrors;
  // The seeded flag decides, not the seed's value: seed 0 with seeded set is used as it stands.
  Random::InitState(options.seeded ? options.seed : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  InputState::Get().screenWidth = options.screenWidth;
  InputState::Get().screenHeight = options.screenHeight;
  InputState::Get().dpi = options.dpi;
  InputState::Get().safeInsets = options.safeInsets;
  UiSystem::Get().OpenFonts(options.assetDir);
  PreferenceStore::Get().Open(options.dataDir);
  AnalyticsLog::Get().Open(options.dataDir);
  LocalGameServices::Get().Open(options.dataDir);
}

void Engine::Shutdown() {
  EngineState& state = State();
  if (!state.running) return;
  // Objects go while the stores are still open, so code that runs as they are destroyed can still
  // write to them.
  SceneRegistry::Get().Clear();
  Lifecycle::Get().Clear();
  AnimationSystem::Get().Clear();
  Physics::Get().Clear();
  LocalGameServices::Get().Close();
  AnalyticsLog::Get().Close();
  PreferenceStore::Get().Close();
  state.running = false;
}

bool Engine::IsRunning() { return State().running; }
// Refers to the engine's own copy: the defaults before the first Start, and overwritten in place
// by the next one.
const EngineOptions& Engine::GetOptions() { return State().options; }

void Engine::Frame(float unscaledDeltaTime) {
  Clock& clock = Clock::Get();
  if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
  // Comes before the rest, since animation and physics below take their step from clock.deltaTime.
  clock.BeginFrame(unscaledDeltaTime);

  // Input first, so that this frame's updates see this frame's keys, touches and clicks; keys the
  // interface's focus used do not reach the game.
  InputState::Get().BeginFrame();
  UiSystem::Get().ProcessPointers();
  UiSystem::Get().ProcessNavigation();

  Lifecycle::Get().RunStarts();
  Lifecycle::Get().RunUpdates();

  // Animation events and routines act on the state the updates left.
  AnimationSystem::Get().Advance(clock.deltaTime);
  Lifecycle::Get().RunRoutines();
  // These three take real seconds, so they keep counting when the game's scaled time is slowed or
  // stopped.
  LocalAdvertisement::Get().Advance(unscaledDeltaTime);
  LocalGameServices::Get().Advance(unscaledDeltaTime);
  StoreNotice::Get().Advance(unscaledDeltaTime);

  Physics::Get().Step(clock.deltaTime);

  // Destroys and scene loads wait for the end of the frame, so nothing vanishes mid-frame.
  SceneRegistry::Get().FlushDestroys();
  // Comes after the destroys, so what the old scene asked to destroy is dealt with before another
  // scene takes its place.
  SceneRegistry::Get().LoadPendingScene();

  LayoutInterface();
  // Raised last, so code run during the frame sees one and the same number.
  ++clock.frameCount;
}

void Engine::LayoutInterface() { UiSystem::Get().Layout(InputState::Get().screenWidth, InputState::Get().screenHeight); }

void Engine::SetFocus(bool hasFocus) {
  if (State().focus == hasFocus) return;
  // Stored before the broadcast, so a component that asks HasFocus from its hook gets the new
  // value; a repeated value has already returned above and reaches no one.
  State().focus = hasFocus;
  Lifecycle::Get().BroadcastFocus(hasFocus);
}

void Engine::SetBackground(bool inBackground) {
  if (State().background == inBackground) return;
  State().background = inBackground;
  Lifecycle::Get().BroadcastPause(inBackground);
  // Flushed after the broadcast, so preferences that components set while pausing are included; a
  // mobile system may end a background app without further notice.
  if (inBackground) PreferenceStore::Get().Flush();
}

bool Engine::HasFocus() { return State().focus; }
bool Engine::IsInBackground() { return State().background; }

void Engine::SetScreenSize(int width, int height, float dpi) {
  InputState& input = InputState::Get();
  // A width or height of 0 or less becomes 1, so the layout never gets an empty screen; a dpi of 0
  // or less keeps the previous one.
  input.screenWidth = width > 0 ? width : 1;
  input.screenHeight = height > 0 ? height : 1;
  if (dpi > 0) input.dpi = dpi;
}

// The maximum is taken for each edge by itself: (-5, 20, 0, 0) becomes (0, 20, 0, 0).
void Engine::SetSafeInsets(Vec4 insets) { InputState::Get().safeInsets = glm::max(insets, Vec4(0.0f)); }

void Engine::SetDeviceOrientation(DeviceOrientation orientation) { InputState::Get().orientation = orientation; }
void Engine::QueueKey(KeyCode key, bool down) { InputState::Get().QueueKey(key, down); }
void Engine::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) { InputState::Get().QueueTouch(fingerId, phase, position); }
void Engine::QueueWheel(Vec2 position, float steps) { InputState::Get().QueueWheel(position, steps); }
void Engine::SetControllerAxis(float value) { InputState::Get().SetControllerAxis(value); }

const char* Engine::LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::WARNING: return "warning";
    case LogLevel::ERROR: return "error";
    case LogLevel::INFO: break;
  }
  return "info";
}

std::vector<std::string> Engine::TakeLogLines() {
  std::vector<std::string> lines;
  // Drains the same store as TakeLogEntries, so a line taken through one is gone for the other.
  for (LogEntry& entry : TakeLogEntries()) lines.push_back(std::move(entry.text));
  return lines;
}

std::vector<Engine::LogEntry> Engine::TakeLogEntries() {
  std::vector<LogEntry> entries;
  entries.swap(State().logLines);
  return entries;
}

void Engine::SetLogSink(std::function<void(const std::string&)> sink) { State().logSink = std::move(sink); }

void Engine::WriteLog(const std::string& line, LogLevel level) {
  EngineState& state = State();
  // Makes room for the new line: with 1000 kept, the oldest goes and the count stays at 1000.
  if (state.logLines.size() >= MAX_KEPT_LOG_LINES) state.logLines.erase(state.logLines.begin());
  state.logLines.push_back({level, line});
  if (!state.options.echoLog && !state.logSink) return;
  // The kept entry holds the bare line beside its level; this prefixed form is for the two outputs
  // alone.
  const std::string shown = level == LogLevel::INFO ? line : std::string(LogLevelName(level)) + ": " + line;
  if (state.options.echoLog) std::cerr << shown << '\n';
  if (state.logSink) state.logSink(shown);
}

void Engine::SetUrlOpener(std::function<void(const std::string&)> opener) { State().urlOpener = std::move(opener); }

void Engine::OpenUrl(const std::string& url) {
  WriteLog("Application: open " + url);
  State().openedUrls.push_back(url);
  if (State().urlOpener) State().urlOpener(url);
}

const std::vector<std::string>& Engine::GetOpenedUrls() { return State().openedUrls; }

void Engine::SetSharer(std::function<ShareOutcome(const std::string&)> sharer) { State().sharer = std::move(sharer); }

ShareOutcome Engine::ShareText(const std::string& text) {
  WriteLog("Application: share " + text);
  State().sharedTexts.push_back(text);
  // The text is recorded above even without a sharer, so a headless test can check it although the
  // outcome is FAILED.
  return State().sharer ? State().sharer(text) : ShareOutcome::FAILED;
}

const std::vector<std::string>& Engine::GetSharedTexts() { return State().sharedTexts; }

// Just raises a flag that Start lowers again; the current frame still runs to its end, and
// stopping is up to whoever polls IsQuitRequested.
void Engine::RequestQuit() { State().quitRequested = true; }
bool Engine::IsQuitRequested() { return State().quitRequested; }

}  // namespace engine
