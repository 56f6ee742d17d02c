#pragma once
// A fresh engine in a temporary data folder with the game's window open, for the benchmarks that
// time real frames; the game's state returns to a fresh start when it closes.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/GameState.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "engine/sdl/FrontEnd.h"

class WindowedSession {
 public:
  WindowedSession(int width, int height, float renderScale = 1.0f) {
    char pattern[] = "/tmp/swerve-bench-XXXXXX";
    dataDir = mkdtemp(pattern);
    engine::EngineOptions options;
    options.dataDir = dataDir;
    options.assetDir = SWERVE_ASSET_DIR;
    options.seed = 7;
    options.seeded = true;
    options.echoLog = false;
    options.catchComponentErrors = true;
    options.screenWidth = width;
    options.screenHeight = height;
    engine::Engine::Start(options);
    ResetGameState();
    engine::sdl::WindowOptions window;
    window.width = width;
    window.height = height;
    window.renderScale = renderScale;
    open = frontEnd.Open(window);
  }
  ~WindowedSession() {
    frontEnd.Close();
    engine::Engine::Shutdown();
    ResetGameState();
    engine::SceneRegistry::Get().ClearRegistrations();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  WindowedSession(const WindowedSession&) = delete;
  WindowedSession& operator=(const WindowedSession&) = delete;

  // One frame of the game, drawn and finished, its draw calls, held views, kept frames, frames
  // drawn again in part and kept scenery counted.
  void DrawFrame(float step) {
    frontEnd.PumpEvents();
    engine::Engine::Frame(step);
    frontEnd.Render();
    frontEnd.Finish();
    drawCalls += frontEnd.GetLastDrawCalls();
    heldFrames += frontEnd.ShowedHeldView() ? 1 : 0;
    keptFrames += frontEnd.ShowedKeptFrame() ? 1 : 0;
    sceneryFrames += frontEnd.ShowedKeptScenery() ? 1 : 0;
    regionFrames += frontEnd.RedrewRegion() ? 1 : 0;
  }

  engine::sdl::FrontEnd frontEnd;
  bool open = false;
  long drawCalls = 0;
  long heldFrames = 0;  // frames that showed the kept picture of a still 3D view
  long keptFrames = 0;  // frames shown whole from the kept frame of a still screen
  long sceneryFrames = 0;  // frames whose view started from the kept still scenery
  long regionFrames = 0;   // frames drawn from the kept frame, again only where the interface changed

 private:
  std::string dataDir;
};
