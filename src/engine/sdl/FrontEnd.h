#pragma once
// The window the player sees, hears and touches: SDL2, OpenGL ES 3.0, the interface, sound and
// input. It draws and plays whatever the loaded scenes hold; the game code does not know it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

struct AudioClip;

namespace engine::sdl {

struct PassTime;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string title = "Swerve";
  // The 3D view drawn at this fraction of the window's pixels and scaled up (1: every pixel), for
  // the whole session. Unset: the game's setting (RenderSettings::GetRenderScale, the player's
  // choice), read again at every drawn frame.
  std::optional<float> renderScale;
  // On a high-density screen, a 3D view drawn at fewer pixels is drawn at a whole fraction of the
  // screen (a half, a third, ... of each side; see WholePixelShare) and copied up pixel for pixel.
  // Where every pixel is drawn on the CPU (a browser without a graphics card), that copy is what a
  // high-density screen costs most: a pixel copied is cheaper than one blended from four, and no
  // less sharp at a density where the player does not see single pixels.
  bool wholePixelUpscale = false;
  // The window's icon: RGBA rows from the top, iconSize pixels square (none when empty).
  std::vector<std::uint8_t> icon;
  int iconSize = 0;
};

class FrontEnd {
 public:
  FrontEnd();
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Opens the window, the GL context, sound (without a sound device: one log line, no sound)
  // and input, and tells the engine the screen size. False, with a log line, when no window
  // can be opened, and when there is no display: SDL's offscreen driver, which draws where no
  // one sees it, is used only when SDL_VIDEODRIVER asks for it.
  bool Open(const WindowOptions& options);
  void Close();
  bool IsOpen() const;

  // Moves the window's events into the engine: keys, the mouse as a finger, touches, game
  // controllers, resizes (with the orientation), focus and background changes, quit.
  void PumpEvents();
  // Draws the loaded scenes and the interface into the window and presents the picture; a still
  // screen that the window shows already is neither drawn nor presented again.
  void Render();
  // Writes the last presented frame, read from the framebuffer, as a PNG.
  bool SaveScreenshot(const std::string& path);
  // The last presented frame as RGBA rows from the top, read from the framebuffer.
  bool CaptureFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
  // Waits until the last Render is drawn completely (benchmarks measure whole frames so).
  void Finish();
  // Whether presenting a frame waits for the display (vertical sync that works), judged from
  // how long the recent swaps took.
  bool SwapWaitsForDisplay() const;
  // Makes the window width by height pixels, as a player dragging its border would, and waits
  // for the window system to take the size (at most a second); the screen size and the
  // orientation follow the window. Empty when the window has that size; otherwise why not (the
  // window then keeps the size it has, and the screen follows that).
  std::string ResizeWindow(int width, int height);
  // The screen's density in dots per inch from now on, in place of what SDL reports for the
  // display (the page's pixel ratio, a driver that plays a phone's screen); 0 asks SDL again.
  // The interface grows with it so that a finger can press every control.
  void SetDensity(float dpi);
  // The part of the screen clear of notches and rounded corners from now on, as distances from
  // the left, top, right and bottom edges in pixels (the page's CSS safe-area insets; SDL 2 reports
  // none). The interface keeps to it.
  void SetSafeInsets(Vec4 insets);
  // Sleeps until 1/fps seconds after the previous call returned, so that a loop of frames runs
  // at most at fps frames a second; 0 does not wait, unless the last Render presented nothing (a
  // still screen the window shows already), which then waits for the display's refresh.
  void WaitForNextFrame(int fps);
  // The 3D view at this fraction of the window's pixels, from 0.25 to 1, from now on for the rest
  // of the session, whatever the game's setting says (see WindowOptions).
  void SetRenderScale(float scale);
  // The fraction the last drawn frame's 3D view was drawn at: the chosen scale (the game's
  // setting or the session's) times PixelBudgetShare, made a whole fraction of the screen where
  // it is copied up pixel for pixel (WindowOptions::wholePixelUpscale).
  float GetRenderScale() const;
  // On a high-density screen (more pixels than points: a phone, the page at a pixel ratio above
  // 1) a moving 3D view has at most PIXEL_BUDGET pixels at a scale of 1 and is scaled up to the
  // screen, the interface keeping every pixel (a view that stands still is drawn once at every
  // pixel and then copied): the share in each direction of a width by height screen that keeps to
  // it. 1 on other screens and within the budget.
  static constexpr double PIXEL_BUDGET = 1280.0 * 720.0;
  static float PixelBudgetShare(int width, int height, bool highDensity);
  // The largest whole fraction (1, 1/2, 1/3, ...) of each side that is at most share: the view
  // then keeps to the budget with each of its pixels covering whole pixels of the screen.
  static float WholePixelShare(float share);
  // While on (the default), a 3D view that shows exactly what the last frame showed is not
  // drawn again: the picture kept from it is shown (see Renderer::SetHoldStillView).
  void SetHoldStillView(bool on);
  // True when the last Render showed the kept picture of the 3D view.
  bool ShowedHeldView() const;
  // True when the last Render showed the whole frame kept of a still screen over a held view,
  // the interface with it, instead of drawing the interface again.
  bool ShowedKeptFrame() const;
  // Whether the picture of the scenery that stands still is kept between frames (see
  // Renderer::SetKeepStillScenery; on by default on rasterizers that run on the CPU).
  void SetKeepStillScenery(bool on);
  // True when the last Render showed the kept frame with the view and the interface drawn again
  // only where the interface changed (a picture a camera draws, a quad that moved).
  bool RedrewRegion() const;
  // True when the last Render started the 3D view from the kept scenery.
  bool ShowedKeptScenery() const;
  // Draw calls issued by the last Render.
  int GetLastDrawCalls() const;
  // While on, every Render finishes each of its passes before the next and records their times
  // (slower; for benchmarks). TakePassTimes returns what was recorded since its last call.
  void SetPassTiming(bool on);
  std::vector<PassTime> TakePassTimes();
  // The sound every click on an interface control plays (the game's own click).
  void SetClickSound(std::shared_ptr<const AudioClip> clip);
  // Voices of the mixer sounding now (0 without a sound device).
  int GetPlayingVoices() const;

 private:
  struct State;
  State* state;
};

}  // namespace engine::sdl
