// A window drawn offscreen (SDL_VIDEODRIVER=offscreen) cannot change its size: its drawing surface
// keeps the size it was opened at. The driver's resize must say so and leave the game laid out for
// the window it really has, not answer ok for a screen nothing is drawn at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/DriverProcess.h"

namespace {

TEST(OffscreenResize, IsRefusedAndTheScreenKeepsTheWindowsSize) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  DriverProcess game({}, 1, {"--driver", "--size", "640x360"}, NoLeakCheckAtExit);
  const Json answer = game.Send({{"cmd", "resize"}, {"w", 360}, {"h", 640}});
  EXPECT_EQ(answer["ok"], false);
  EXPECT_EQ(answer["error"], "the offscreen window cannot change its size (it stays 640x360)");
  game.Ok({{"cmd", "frames"}, {"n", 1}});
  const Json screen = game.Ok({{"cmd", "screen"}});
  EXPECT_EQ(screen["width"], 640);
  EXPECT_EQ(screen["height"], 360);
  EXPECT_EQ(screen["orientation"], "landscapeLeft");
}

}  // namespace
