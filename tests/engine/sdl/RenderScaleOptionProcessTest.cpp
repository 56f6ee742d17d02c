// The window draws the 3D view at the player's choice on the options screen from the next frame,
// again after a relaunch, and at the command line's --render-scale over it for that session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/DriverProcess.h"

namespace {

const std::string RENDER_SCALE_ROW = MenuScreenPath(OPTIONS_SCREEN) + "/_OptionRows/_RenderScaleRow/";

class RenderScaleOptionInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // The game with its window (drawn where no one sees it) and the driver.
  static std::vector<std::string> Windowed(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--driver", "--size", "640x360"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  static Json Screen(DriverProcess& game) {
    game.Ok({{"cmd", "frames"}, {"n", 1}});
    return game.Ok({{"cmd", "screen"}});
  }
  static void Choose(DriverProcess& game, int percent) {
    game.Ok({{"cmd", "click"}, {"path", RENDER_SCALE_ROW + "_RenderScale" + std::to_string(percent)}});
  }
  static bool ShownChosen(DriverProcess& game, int percent) {
    const Json mark = game.Ok({{"cmd", "find"}, {"path", RENDER_SCALE_ROW + "_RenderScale" + std::to_string(percent) + "/_Chosen"}})["objects"];
    return mark.size() == 1 && mark[0]["activeInHierarchy"].get<bool>();
  }
};

TEST_F(RenderScaleOptionInWindow, TheChoiceIsDrawnAtOnceAndAfterARelaunchAndTheCommandLineWinsForItsSession) {
  DriverProcess game({}, 1, Windowed(), NoLeakCheckAtExit);
  EXPECT_EQ(Screen(game)["drawnRenderScale"], 1.0);
  game.Ok({{"cmd", "click"}, {"name", "_Options"}});
  game.Ok({{"cmd", "frames"}, {"n", 2}});
  Choose(game, 50);
  EXPECT_EQ(Screen(game)["drawnRenderScale"], 0.5) << "from the next frame on";

  game.Ok({{"cmd", "restart"}});
  const Json relaunched = Screen(game);
  EXPECT_EQ(relaunched["renderScale"], 0.5);
  EXPECT_EQ(relaunched["drawnRenderScale"], 0.5);
  game.Ok({{"cmd", "quit"}});
  ASSERT_EQ(game.WaitForExit(), 0);

  // The same player's data, started with --render-scale 75: the window keeps 75 % whatever is
  // chosen, and the choices are still stored for the next session.
  DriverProcess fixed(game.DataDir(), 1, Windowed({"--render-scale", "75"}), NoLeakCheckAtExit);
  Json screen = Screen(fixed);
  EXPECT_EQ(screen["renderScale"], 0.5) << "the player's choice";
  EXPECT_EQ(screen["drawnRenderScale"], 0.75) << "the command line's";
  fixed.Ok({{"cmd", "click"}, {"name", "_Options"}});
  fixed.Ok({{"cmd", "frames"}, {"n", 2}});
  EXPECT_TRUE(ShownChosen(fixed, 50));
  Choose(fixed, 100);
  screen = Screen(fixed);
  EXPECT_EQ(screen["renderScale"], 1.0);
  EXPECT_EQ(screen["drawnRenderScale"], 0.75);
  EXPECT_TRUE(ShownChosen(fixed, 100));
  fixed.Ok({{"cmd", "quit"}});
  ASSERT_EQ(fixed.WaitForExit(), 0);

  DriverProcess next(game.DataDir(), 1, Windowed(), NoLeakCheckAtExit);
  EXPECT_EQ(Screen(next)["drawnRenderScale"], 1.0) << "the choice made in the fixed session";
}

}  // namespace
