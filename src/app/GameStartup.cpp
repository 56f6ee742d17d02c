/*
 * Turns the command line and the host's folders into engine options, registers the scenes and
 * screen builders once per GameStartup, and runs one start sequence for launch and restart alike.
 * Start and Restart both end in StartWith and differ only in the options they pass. Restart works
 * on a copy, so the stored options stay as the host set them, even after FollowWindow has made the
 * window's screen the one to keep.
 */
#include "app/GameStartup.h"

#include <utility>

#include "app/GameState.h"
#include "engine/core/DeviceCalendar.h"
#include "engine/core/InputState.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/LocalGameServices.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Calendar.h"
#include "platform/SceneManager.h"
#include "scenes/PictureCache.h"
#include "scenes/GameScenes.h"
#include "scenes/LeaderboardScreen.h"
#include "scenes/VideoReel.h"

namespace app {

// The body reads the member options, because startOptions has been moved from by then.
GameStartup::GameStartup(engine::EngineOptions startOptions, int scene) : options(std::move(startOptions)), firstScene(scene) {
#ifndef __EMSCRIPTEN__
  // The page's data folder is the browser's storage, kept small: it paints its pictures.
  if (!options.dataDir.empty()) PictureCache::SetFolder(options.dataDir + "/pictures", SWERVE_VERSION);
#endif
  RegisterGameScenes();
  engine::LocalAdvertisement::SetPictureBuilder(VideoReel::Build);
  engine::LocalGameServices::SetScreenBuilder(LeaderboardScreen::Build);
}

namespace {
// A missing seed leaves seeded false and seed 0, so a requested seed of 0 stays distinct from
// none.
engine::EngineOptions OptionsOf(const CommandLine& line, std::string dataDir, std::string assetDir) {
  engine::EngineOptions options;
  options.dataDir = std::move(dataDir);
  options.assetDir = std::move(assetDir);
  options.seeded = line.seed.has_value();
  options.seed = line.seed.value_or(0);
  options.catchComponentErrors = true;
  return options;
}
}  // namespace

GameStartup::GameStartup(const CommandLine& line, std::string dataDir, std::string assetDir)
    : GameStartup(OptionsOf(line, std::move(dataDir), std::move(assetDir)), line.scene) {
  // For the whole process: a restart is still that day.
  if (line.date) engine::DeviceCalendar::SetDate(Calendar::Parse(*line.date));
}

bool GameStartup::HasFirstScene() const { return SceneManager::HasScene(firstScene); }

void GameStartup::Start() { StartWith(options); }

void GameStartup::FollowWindow() {
  screenFromWindow = true;
  engine::Engine::LayoutInterface();
}

void GameStartup::Restart() {
  engine::EngineOptions again = options;
  if (screenFromWindow) {
    // The window tells the engine its size only when it changes, and it does not change here.
    const engine::InputState& screen = engine::InputState::Get();
    again.screenWidth = screen.screenWidth;
    again.screenHeight = screen.screenHeight;
    again.dpi = screen.dpi;
    again.safeInsets = screen.safeInsets;
  }
  StartWith(again);
}

void GameStartup::StartWith(const engine::EngineOptions& startOptions) {
  engine::Engine::Start(startOptions);
  ResetGameState();
  SceneManager::LoadScene(firstScene);
  // Loads the scene asked for just above right away, so that the layout that follows already has
  // its interface to work on.
  engine::SceneRegistry::Get().LoadPendingScene();
  engine::Engine::LayoutInterface();
}

}  // namespace app
