// The game's one start-up, as the desktop game, the browser page and the driver's restart run it:
// the first screen is laid out before the first frame, the rewarded video shows the game's own
// reel, a restart in a window keeps the window's screen, and a fresh start forgets every
// component instance the scenes published.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSnapshot.h"
#include "app/GameStartup.h"
#include "app/GameState.h"
#include "content/Global.h"
#include "engine/core/InputState.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/UiSystem.h"
#include "engine/core/SceneRegistry.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Advertisement.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "prizes/PrizeManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "run/DeviceOrientationManager.h"
#include "run/GameServicesManager.h"
#include "run/OtherCarsManager.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"
#include "track/ObjectSpawner.h"
#include "track/WorldThemesManager.h"

namespace {

constexpr int MENU_SCENE = 0;
constexpr int OPTIONS_WIDTH = 640;
constexpr int OPTIONS_HEIGHT = 360;
// A phone's canvas at three device pixels to each of the page's pixels.
constexpr int WINDOW_WIDTH = 390 * 3;
constexpr int WINDOW_HEIGHT = 844 * 3;
constexpr float WINDOW_DPI = 480.0f;

class GameStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/swerve-startup-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dataDir = pattern;
    options.dataDir = dataDir;
    options.assetDir = SWERVE_ASSET_DIR;
    options.seeded = true;
    options.seed = 1;
    options.echoLog = false;
    options.screenWidth = OPTIONS_WIDTH;
    options.screenHeight = OPTIONS_HEIGHT;
  }

  void TearDown() override {
    engine::Engine::Shutdown();
    ResetGameState();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  static Rect ScreenRectOf(const char* name) {
    const SceneObject* object = SceneObject::Find(name);
    if (!object || !object->GetComponent<RectTransform>()) return {};
    return object->GetComponent<RectTransform>()->GetScreenRect();
  }

  std::string dataDir;
  engine::EngineOptions options;
};

TEST_F(GameStartupTest, TheFirstScreenIsLaidOutAndFocusedBeforeTheFirstFrame) {
  app::GameStartup game(options, MENU_SCENE);
  ASSERT_TRUE(game.HasFirstScene());
  game.Start();
  EXPECT_EQ(Time::FrameCount(), 0);
  const Rect backdrop = ScreenRectOf("_Backdrop");
  EXPECT_EQ(backdrop.width, OPTIONS_WIDTH);
  EXPECT_EQ(backdrop.height, OPTIONS_HEIGHT);
  const Rect play = ScreenRectOf("_Play");
  EXPECT_GT(play.width, 0.0f);
  EXPECT_TRUE(play.x >= 0 && play.x + play.width <= OPTIONS_WIDTH) << play.x << " " << play.width;
  const Selectable* focused = engine::UiSystem::Get().GetFocused();
  ASSERT_NE(focused, nullptr) << "the first key finds the focus";
  EXPECT_EQ(focused->GetSceneObject().GetName(), "_Play");
}

TEST_F(GameStartupTest, TheRewardedVideoShowsTheGamesReel) {
  app::GameStartup game(options, MENU_SCENE);
  game.Start();
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 0.0);
  Advertisement::Show("rewardedVideo", ShowOptions{[](ShowResult) {}});
  const SceneObject* picture = SceneObject::Find(engine::LocalAdvertisement::PICTURE_NAME);
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->GetTransform().FindChild("_VideoReelScreen"), nullptr) << "the game's road and cars, not a plain panel";
}

// The window tells the engine its screen when it opens and when its size changes, and it does
// not change through a restart: the restart must keep it, or the interface is laid out for the
// size the host asked for (the page's size in CSS pixels) and drawn in a corner of the window.
TEST_F(GameStartupTest, ARestartKeepsTheWindowsScreenAndAHeadlessOneStartsAsLaunched) {
  struct Case {
    const char* host;
    bool window;
    int width, height;
    float dpi;
  };
  for (const Case& c : {Case{"window", true, WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_DPI},
                        Case{"headless", false, OPTIONS_WIDTH, OPTIONS_HEIGHT, options.dpi}}) {
    SCOPED_TRACE(c.host);
    app::GameStartup game(options, MENU_SCENE);
    game.Start();
    engine::Engine::SetScreenSize(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_DPI);
    if (c.window) game.FollowWindow();
    game.Restart();
    const engine::InputState& screen = engine::InputState::Get();
    EXPECT_EQ(screen.screenWidth, c.width);
    EXPECT_EQ(screen.screenHeight, c.height);
    EXPECT_EQ(screen.dpi, c.dpi);
    EXPECT_EQ(ScreenRectOf("_Backdrop").width, c.width) << "laid out for that screen before the first frame";
    EXPECT_EQ(Time::FrameCount(), 0);
  }
}

TEST_F(GameStartupTest, OpeningTheWindowLaysTheFirstScreenOutForItsPixels) {
  app::GameStartup game(options, MENU_SCENE);
  game.Start();
  engine::Engine::SetScreenSize(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_DPI);
  game.FollowWindow();
  EXPECT_EQ(ScreenRectOf("_Backdrop").width, WINDOW_WIDTH);
  EXPECT_EQ(ScreenRectOf("_Backdrop").height, WINDOW_HEIGHT);
}

// Every component that publishes itself for others is forgotten by a fresh start, whether or not
// its object is still there (the driver's restart resets before the old scene's objects go).
TEST_F(GameStartupTest, AFreshStartForgetsEveryPublishedInstance) {
  struct Instance {
    const char* name;
    std::function<const void*()> get;
  };
  const std::vector<Instance> menu = {
      {"Global", [] { return Global::INSTANCE; }},
      {"MenuNavigator", [] { return MenuNavigator::INSTANCE; }},
      {"InfoPopupMenu", [] { return InfoPopupMenu::INSTANCE; }},
      {"YesNoPopupMenu", [] { return YesNoPopupMenu::INSTANCE; }},
      {"PrizeManager", [] { return PrizeManager::INSTANCE; }},
      {"GameServicesManager", [] { return GameServicesManager::INSTANCE; }},
  };
  const std::vector<Instance> run = {
      {"CarController", [] { return CarController::INSTANCE; }},
      {"CheckpointHandler", [] { return CheckpointHandler::INSTANCE; }},
      {"ObjectSpawner", [] { return ObjectSpawner::INSTANCE; }},
      {"OtherCarsManager", [] { return OtherCarsManager::INSTANCE; }},
      {"DeviceOrientationManager", [] { return DeviceOrientationManager::INSTANCE; }},
      {"CoinAnimationManager", [] { return CoinAnimationManager::INSTANCE; }},
      {"HeartAnimationManager", [] { return HeartAnimationManager::INSTANCE; }},
      {"WorldThemesManager", [] { return WorldThemesManager::INSTANCE; }},
  };
  const auto expectAll = [](const std::vector<Instance>& instances, bool published) {
    for (const Instance& instance : instances) EXPECT_EQ(instance.get() != nullptr, published) << instance.name;
  };

  app::GameStartup game(options, MENU_SCENE);
  game.Start();
  engine::Engine::Frame(1.0f / 60.0f);
  expectAll(menu, true);
  ResetGameState();
  expectAll(menu, false);

  game.Start();
  ASSERT_EQ(app::StartRun(true, std::nullopt), "");
  for (int i = 0; i < 3 && !app::RunHasStarted(); ++i) engine::Engine::Frame(1.0f / 60.0f);
  ASSERT_TRUE(app::RunHasStarted()) << app::RunStartFailure();
  expectAll(run, true);
  ResetGameState();
  expectAll(run, false);
  expectAll(menu, false);
}

}  // namespace
