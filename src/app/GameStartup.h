#pragma once
// The one way the game starts, for the desktop game, the browser page and the driver's restart:
// the engine with the host's options, the game's state as at launch, the first scene, and the
// interface laid out before the first frame, so that the first key already finds the focus.

#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

namespace app {

class GameStartup {
 public:
  // Registers the game's scenes, and the pictures the engine shows for the game (the rewarded
  // video's reel); both stay for every start.
  GameStartup(engine::EngineOptions options, int firstScene);
  // As the command line asks (its seed and first scene) on those folders, with a component's
  // failing hook logged and the game going on; the host sets its platform and log in Options().
  GameStartup(const CommandLine& line, std::string dataDir, std::string assetDir);

  bool HasFirstScene() const;
  // The options of the next start; the host fills in what it knows only later (a window's size).
  engine::EngineOptions& Options() { return options; }

  // Starts the engine and the game, as at launch.
  void Start();
  // Called once the window is open and has told the engine its screen (its pixels, which a
  // high-density display makes more than the size asked for): lays the interface out again for
  // it. From then on the screen is the window's, and since the window stays open through a
  // restart, a restart keeps the size, dpi and safe area the window gave the engine.
  void FollowWindow();
  // Starts afresh in the same process, as a relaunch would (the driver's "restart").
  void Restart();

 private:
  void StartWith(const engine::EngineOptions& startOptions);

  engine::EngineOptions options;
  int firstScene;
  bool screenFromWindow = false;
};

}  // namespace app
