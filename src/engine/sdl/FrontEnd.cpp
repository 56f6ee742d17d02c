#include "engine/sdl/FrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/UiSystem.h"
#include "engine/sdl/AudioMixer.h"
#include "engine/sdl/GlFunctions.h"
#include "engine/sdl/InputTranslator.h"
#include "engine/sdl/PassTimer.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SceneSnapshot.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/UiRenderer.h"
#include "platform/AudioClip.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/RenderSettings.h"
#include "platform/Time.h"

namespace engine::sdl {

namespace {
// Used when SDL cannot tell the display's density.
constexpr float DEFAULT_DPI = 96.0f;
constexpr int DEFAULT_REFRESH_RATE = 60;
// Swaps timed to judge whether presenting waits for the display.
constexpr std::size_t TIMED_SWAPS = 31;
// A swap that waits for the display takes a good share of a refresh; one that does not returns
// at once.
constexpr double WAITING_SWAP_SHARE = 0.25;
constexpr long COLLECT_EVERY_FRAMES = 300;  // frees GPU copies of meshes and textures gone from the game

// SDL quietly falls back to drivers that show nothing when no display can be reached; a player
// would see a game that runs and never appears.
bool HasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string current = driver ? driver : "";
  if (current != "offscreen" && current != "dummy") return true;
  // The hint also reads the SDL_VIDEODRIVER environment variable and may hold a comma-separated
  // list, hence the substring search: "offscreen,dummy" accepts either driver.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && std::string(asked).find(current) != std::string::npos) return true;
  Log::Error("FrontEnd: no display could be opened (SDL found only its " + current +
             " driver); check DISPLAY or WAYLAND_DISPLAY, or set SDL_VIDEODRIVER=offscreen to draw without a display");
  return false;
}

}  // namespace

struct FrontEnd::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  Renderer renderer;
  TextRenderer text;
  std::unique_ptr<UiRenderer> ui;
  AudioMixer audio;
  InputTranslator input;
  PassTimer passTimer;
  SceneSnapshot scene;
  std::shared_ptr<const AudioClip> clickSound;
  std::optional<float> fixedRenderScale;  // the session's scale, over the game's setting
  float density = 0.0f;                    // dots per inch given in place of SDL's; 0: SDL's
  Vec4 safeInsets{0.0f};                   // the safe area's distances from the edges, pixels
  bool wholePixelUpscale = false;          // see WindowOptions
  int drawableWidth = 0, drawableHeight = 0;
  bool highDensity = false;  // more pixels than the window's size in points
  // A view that stands still is shown from its kept picture: within the pixel budget that picture
  // would be scaled up again every frame, at every pixel it is only copied. A held view is
  // therefore drawn once more at every pixel and kept so, until it moves again.
  enum class Stillness { MOVING, SHARPENING, STILL } stillness = Stillness::MOVING;
  // The window shows the last frame drawn: it was presented and nothing has spoilt it since (an
  // uncovered window, a frame drawn only to be read).
  bool windowShowsLast = false;
  bool presentedLast = false;  // the last Render presented a frame
  // Frame count last simulated, -1 for none since the window opened.
  long lastFrame = -1;
  long simulatedFrames = 0;
  int lastDrawCalls = 0;
  int refreshRate = DEFAULT_REFRESH_RATE;
  // Ring of the latest swap durations. swapsTimed keeps counting past its length, and the
  // remainder picks the slot: the 32nd swap (count 31) overwrites slot 0.
  std::array<double, TIMED_SWAPS> swapSeconds{};
  std::size_t swapsTimed = 0;
  std::chrono::steady_clock::time_point nextFrame{};

  bool OpenWindow(const WindowOptions& options);
  void SetIcon(const WindowOptions& options);
  void Present();
  void UpdateScreenSize();
  // The dots per inch SDL reports for the window's display, or DEFAULT_DPI when it reports none.
  float DisplayDensity() const;
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void EnterBackground();
  void LeaveBackground();
  void Draw(bool windowShowsLastFrame);
  void Shut();
};

// On false the State may be half built; the caller must run Shut, which releases whatever was
// made.
bool FrontEnd::State::OpenWindow(const WindowOptions& options) {
  // Set ahead of SDL_InitSubSystem, because SDL reads some hints only while a subsystem starts.
  InputTranslator::SetHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("FrontEnd: no video (") + SDL_GetError() + ")");
    return false;
  }
  // Noted before the display check, so that Shut also stops the video subsystem when that check
  // fails.
  videoStarted = true;
  if (!HasDisplay()) return false;
  // Whatever is queued belongs to an earlier window (SDL gives the next window the same id): its
  // hiding and focus loss must not pause this one.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Started after the flush, which would otherwise drop the events SDL queues for controllers
  // already plugged in. The game still runs without controllers.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("Input: no game controller support (") + SDL_GetError() + ")");
  }
  // These attributes must precede SDL_CreateWindow, which picks the window's pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const auto open = [&](int stencilBits) {
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                            std::max(options.height, 1), flags);
  };
#ifdef __EMSCRIPTEN__
  window = open(0);
#else
  // Depth in the layout an offscreen target can take, so that depth copies to and from the
  // window are plain copies (software rasterizers otherwise give a 32-bit depth no target has);
  // a window without it still plays.
  window = open(8);
  if (!window) window = open(0);
#endif
  if (!window) {
    Log::Error(std::string("FrontEnd: cannot open a window (") + SDL_GetError() + ")");
    return false;
  }
  SetIcon(options);
  // A rate of 0 means SDL does not know it; the default of 60 then stays.
  if (SDL_DisplayMode mode; SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) refreshRate = mode.refresh_rate;
  context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("FrontEnd: no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  // Adaptive sync where the driver has it, plain sync otherwise; neither is required.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  // Needs the context made current above.
  if (!GlFunctions::Load()) return false;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("FrontEnd: ") + (version ? version : "?") + " on " + (device ? device : "?"));
  return true;
}

// Takes square RGBA pixels, four bytes each: a 32-pixel icon must hold exactly 4096 bytes. With
// any other length the window keeps its default icon.
void FrontEnd::State::SetIcon(const WindowOptions& options) {
  const std::size_t size = static_cast<std::size_t>(options.iconSize);
  if (size == 0 || options.icon.size() != size * size * 4) return;
  // The surface borrows the pixels of options rather than copying them, so it must be freed before
  // options goes away. SDL keeps its own copy for the window.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options.icon.data()), options.iconSize,
                                                            options.iconSize, 32, options.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// Times the swap alone; SwapWaitsForDisplay judges by these durations.
void FrontEnd::State::Present() {
  const auto before = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(window);
  swapSeconds[swapsTimed++ % TIMED_SWAPS] = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
}

void FrontEnd::State::UpdateScreenSize() {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  if (drawableWidth <= 0 || drawableHeight <= 0) {
    drawableWidth = windowWidth;
    drawableHeight = windowHeight;
  }
  highDensity = drawableWidth > windowWidth || drawableHeight > windowHeight;
  input.SetPixelScale(windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f,
                      windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.0f);
  input.SetDrawableSize(drawableWidth, drawableHeight);
  Engine::SetScreenSize(drawableWidth, drawableHeight, density > 0 ? density : DisplayDensity());
  Engine::SetSafeInsets(safeInsets);
  // A desktop window turns like a phone when its shape changes.
  Engine::SetDeviceOrientation(drawableWidth > drawableHeight ? DeviceOrientation::LANDSCAPE_LEFT : DeviceOrientation::PORTRAIT);
}

float FrontEnd::State::DisplayDensity() const {
  const int display = SDL_GetWindowDisplayIndex(window);
  float diagonal = 0;
  if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0) return diagonal;
  return DEFAULT_DPI;
}

// Minimizing and hiding can both be reported for one change; the check lets only the first switch
// the engine and save. Saving comes after the switch, so preferences written during it are
// included.
void FrontEnd::State::EnterBackground() {
  if (Engine::IsInBackground()) return;
  Engine::SetBackground(true);
  PlayerPrefs::Save();
}

void FrontEnd::State::LeaveBackground() {
  if (Engine::IsInBackground()) Engine::SetBackground(false);
}

void FrontEnd::State::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      UpdateScreenSize();
      windowShowsLast = false;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The window system may have lost what was under another window.
      windowShowsLast = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!Engine::HasFocus()) Engine::SetFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (Engine::HasFocus()) Engine::SetFocus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab that is hidden
      EnterBackground();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      LeaveBackground();
      break;
    default:
      break;
  }
}

void FrontEnd::State::Draw(bool windowShowsLastFrame) {
  SDL_GL_MakeCurrent(window, context);
  const float chosen = fixedRenderScale.value_or(RenderSettings::GetRenderScale());
  const float budget = stillness == Stillness::MOVING ? PixelBudgetShare(drawableWidth, drawableHeight, highDensity) : 1.0f;
  const bool wholePixels = wholePixelUpscale && highDensity;
  renderer.SetWholePixelUpscale(wholePixels);
  renderer.SetRenderScale(wholePixels ? WholePixelShare(chosen * budget) : chosen * budget);
  // The interface is laid out first: the dim of a popup is folded into the view beneath it.
  ui->Prepare(drawableWidth, drawableHeight);
  renderer.SetInterface(ui->GetPicturesShown(), ui->GetChangedRegion());
  lastDrawCalls = renderer.Draw(scene, drawableWidth, drawableHeight, ui->GetSceneDim(), ui->IsStill(), windowShowsLastFrame);
  if (budget < 1.0f || stillness != Stillness::MOVING) {
    // The frame after the change of scale draws the view afresh, at every pixel.
    if (renderer.ShowedHeldView()) {
      stillness = stillness == Stillness::MOVING ? Stillness::SHARPENING : Stillness::STILL;
    } else if (stillness == Stillness::SHARPENING) {
      stillness = Stillness::STILL;
    } else {
      stillness = Stillness::MOVING;
    }
  }
  // A still screen over a held view is shown whole from the frame kept of it.
  if (renderer.ShowedKeptFrame()) return;
  lastDrawCalls += ui->Submit(renderer.InterfaceRedrawnFrom());
  // Kept while the interface stands still or changes in a part of the screen only (the frame
  // after is then drawn from it there).
  if (ui->IsStill() || ui->GetChangedRegion() || renderer.RedrewRegion()) renderer.KeepFrame(drawableWidth, drawableHeight);
}

void FrontEnd::State::Shut() {
  UiSystem::SetClickListener(nullptr);
  Engine::SetUrlOpener(nullptr);
  Engine::SetSharer(nullptr);
  audio.Close();
  input.Close();
  if (context) {
    SDL_GL_MakeCurrent(window, context);
    if (ui) ui->Close();
    ui.reset();
    text.Close();
    renderer.Close();
    SDL_GL_DeleteContext(context);
    context = nullptr;
  }
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  videoStarted = false;
  scene = SceneSnapshot{};
  lastFrame = -1;
  windowShowsLast = presentedLast = false;
}

FrontEnd::FrontEnd() : state(new State) {}

FrontEnd::~FrontEnd() {
  Close();
  delete state;
}

bool FrontEnd::Open(const WindowOptions& options) {
  if (IsOpen()) return true;
  if (!state->OpenWindow(options) || !state->renderer.Open()) {
    state->Shut();
    return false;
  }
  state->text.Open(Engine::GetOptions().assetDir);
  state->ui = std::make_unique<UiRenderer>(state->renderer.GetTextures(), state->text, state->renderer.GetShaders());
  state->ui->Open();
  state->renderer.SetPassTimer(&state->passTimer);
  state->fixedRenderScale = options.renderScale;
  state->wholePixelUpscale = options.wholePixelUpscale;
  state->ui->SetPassTimer(&state->passTimer);
  state->audio.Open();
  State* s = state;
  UiSystem::SetClickListener([s] {
    if (s->clickSound) s->audio.PlayOneShot(s->clickSound);
  });
  Engine::SetUrlOpener([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("FrontEnd: cannot open " + url + " (" + SDL_GetError() + ")");
  });
  // A desktop has no share sheet: the text goes to the clipboard, to be pasted where the player likes.
  Engine::SetSharer([](const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return ShareOutcome::COPIED;
    Log::Warning(std::string("FrontEnd: cannot copy to the clipboard (") + SDL_GetError() + ")");
    return ShareOutcome::FAILED;
  });
  state->UpdateScreenSize();
  return true;
}

void FrontEnd::Close() {
  // videoStarted is checked too, since video can be running without a window.
  if (state->window || state->videoStarted) state->Shut();
}

bool FrontEnd::IsOpen() const { return state->window && state->context && state->ui; }

void FrontEnd::PumpEvents() {
  if (!IsOpen()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Input sees each event first; what it claims does not reach the switch below.
    if (state->input.Handle(event)) continue;
    switch (event.type) {
      case SDL_QUIT:
        Engine::RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        state->HandleWindowEvent(event.window);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        state->EnterBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        state->LeaveBackground();
        break;
      case SDL_APP_TERMINATING:
        // Saved at once, because the system may end the process before the quit request is acted
        // on.
        PlayerPrefs::Save();
        Engine::RequestQuit();
        break;
      default:
        break;
    }
  }
}

void FrontEnd::Render() {
  if (!IsOpen()) return;
  state->scene.Collect();
  const long frame = Time::FrameCount();
  // Particles and sounds move on with the engine's frames, not with repeated draws of one frame.
  if (frame != state->lastFrame) {
    state->lastFrame = frame;
    state->renderer.Simulate(state->scene, Time::DeltaTime());
    state->audio.Follow();
    if (++state->simulatedFrames % COLLECT_EVERY_FRAMES == 0) state->renderer.Collect();
  }
  state->passTimer.Begin();
  state->Draw(state->windowShowsLast);
  // A frame the window shows already is not presented again.
  state->presentedLast = !state->renderer.ShowedPresentedFrame();
  if (state->presentedLast) {
    state->Present();
    state->passTimer.Mark("present");
  }
  state->windowShowsLast = true;
}

// Takes the wanted size in pixels and returns an empty string on success, otherwise the reason for
// failing.
std::string FrontEnd::ResizeWindow(int width, int height) {
  if (!IsOpen()) return "there is no window";
  const auto sizeText = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string_view(driver) == "offscreen") {
    // Its drawing surface keeps the size the window was opened at.
    return "the offscreen window cannot change its size (it stays " + sizeText(state->drawableWidth, state->drawableHeight) + ")";
  }
  // The window's size is in the window system's units, which a dense display packs several
  // pixels into.
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(state->window, &windowWidth, &windowHeight);
  // Window units per pixel: 800 units over 1600 pixels give 0.5, so a wanted width of 1000 pixels
  // asks for 500 units.
  const double unitsX = state->drawableWidth > 0 ? static_cast<double>(windowWidth) / state->drawableWidth : 1.0;
  const double unitsY = state->drawableHeight > 0 ? static_cast<double>(windowHeight) / state->drawableHeight : 1.0;
  SDL_SetWindowSize(state->window, std::max(1, static_cast<int>(std::lround(width * unitsX))),
                    std::max(1, static_cast<int>(std::lround(height * unitsY))));
  // The window system may apply a new size late or refuse it, so the size is polled for up to a
  // second. Other events arriving meanwhile are handled as usual.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    PumpEvents();
    state->UpdateScreenSize();
    if (state->drawableWidth == width && state->drawableHeight == height) return {};
    if (std::chrono::steady_clock::now() >= deadline) break;
    SDL_Delay(5);
  }
  return "the window did not take the size " + sizeText(width, height) + " (it is " +
         sizeText(state->drawableWidth, state->drawableHeight) + ")";
}

void FrontEnd::SetDensity(float dpi) {
  state->density = dpi > 0 ? dpi : 0.0f;
  if (IsOpen()) state->UpdateScreenSize();
}

void FrontEnd::SetSafeInsets(Vec4 insets) {
  state->safeInsets = insets;
  if (IsOpen()) state->UpdateScreenSize();
}

// Answers false until 31 swaps have been timed. At 60 Hz the median swap must take at least 0.25 /
// 60 s, about 4.2 ms.
bool FrontEnd::SwapWaitsForDisplay() const {
  if (!IsOpen() || SDL_GL_GetSwapInterval() == 0 || state->swapsTimed < TIMED_SWAPS) return false;
  std::array<double, TIMED_SWAPS> sorted = state->swapSeconds;
  // Puts only the median in its place, index 15 of 31, so a few unusually long or short swaps do
  // not sway the answer. It reorders a copy, leaving the ring as it was.
  std::nth_element(sorted.begin(), sorted.begin() + TIMED_SWAPS / 2, sorted.end());
  return sorted[TIMED_SWAPS / 2] >= WAITING_SWAP_SHARE / state->refreshRate;
}

void FrontEnd::WaitForNextFrame(int fps) {
  const auto now = std::chrono::steady_clock::now();
  // A frame that presented nothing did not wait for the display: it waits as if it had.
  if (fps <= 0 && !state->presentedLast) fps = state->refreshRate;
  if (fps <= 0) {
    state->nextFrame = now;
    return;
  }
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // A frame that ran late starts the count afresh rather than hurrying the next ones.
  if (state->nextFrame < now - period) state->nextFrame = now;
  state->nextFrame += period;
  if (state->nextFrame > now) std::this_thread::sleep_until(state->nextFrame);
}

bool FrontEnd::CaptureFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!IsOpen()) return false;
  // The frame is drawn again without presenting it: the presented buffer's content is undefined
  // after a swap, and nothing has changed since the last Render.
  state->scene.Collect();
  state->Draw(false);
  // What the window shows is now older than the frame drawn.
  state->windowShowsLast = false;
  width = state->drawableWidth;
  height = state->drawableHeight;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Read bottom row first; turned over where it is, so that a second picture's worth of memory
  // is not needed.
  const auto row = static_cast<std::ptrdiff_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(rgba.begin() + row * y, rgba.begin() + row * (y + 1), rgba.begin() + row * (height - 1 - y));
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool FrontEnd::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  if (!CaptureFrame(rgba, width, height)) {
    Log::Error("FrontEnd: no window to take a screenshot of");
    return false;
  }
  return Screenshot::WritePng(path, rgba, width, height);
}

void FrontEnd::Finish() {
  // Blocks until the GPU has completed the commands given so far.
  if (IsOpen()) glFinish();
}

int FrontEnd::GetLastDrawCalls() const { return state->lastDrawCalls; }

// Overrides the game's setting from the next Draw on, until Open replaces it with its options'
// scale.
void FrontEnd::SetRenderScale(float scale) { state->fixedRenderScale = scale; }

// Reports the renderer's scale, so a new SetRenderScale shows here only after a Draw.
float FrontEnd::GetRenderScale() const { return state->renderer.GetRenderScale(); }

float FrontEnd::PixelBudgetShare(int width, int height, bool highDensity) {
  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  if (!highDensity || pixels <= PIXEL_BUDGET) return 1.0f;
  return static_cast<float>(std::sqrt(PIXEL_BUDGET / pixels));
}

float FrontEnd::WholePixelShare(float share) {
  if (!(share > 0.0f) || share >= 1.0f) return 1.0f;
  // A share a hair below a whole fraction (0.49999 of rounding) is that fraction.
  constexpr double SLACK = 1e-4;
  return static_cast<float>(1.0 / std::ceil(1.0 / static_cast<double>(share) - SLACK));
}

void FrontEnd::SetHoldStillView(bool on) { state->renderer.SetHoldStillView(on); }

bool FrontEnd::ShowedHeldView() const { return IsOpen() && state->renderer.ShowedHeldView(); }

bool FrontEnd::ShowedKeptFrame() const { return IsOpen() && state->renderer.ShowedKeptFrame(); }

bool FrontEnd::RedrewRegion() const { return IsOpen() && state->renderer.RedrewRegion(); }

void FrontEnd::SetKeepStillScenery(bool on) { state->renderer.SetKeepStillScenery(on); }

bool FrontEnd::ShowedKeptScenery() const { return IsOpen() && state->renderer.ShowedKeptScenery(); }

void FrontEnd::SetPassTiming(bool on) { state->passTimer.SetEnabled(on); }

std::vector<PassTime> FrontEnd::TakePassTimes() { return state->passTimer.Take(); }

// A null clip silences clicks, as the listener checks for one at each click.
void FrontEnd::SetClickSound(std::shared_ptr<const AudioClip> clip) { state->clickSound = std::move(clip); }

int FrontEnd::GetPlayingVoices() const { return state->audio.GetPlayingVoices(); }

}  // namespace engine::sdl
