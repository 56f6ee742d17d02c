// The driver's restart after a race: every static flag of the game goes back to what a fresh
// launch on the same data folder starts with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DriverProcess.h"

namespace {

constexpr int FIRST_WORLD = 0;
constexpr int MENU_SCENE = 0;
// Seconds of play a race of the first world needs at most, hits included.
constexpr int RACE_SECONDS_LIMIT = 600;

TEST(RestartFlow, ARestartAfterARaceStartsLikeAFreshLaunch) {
  char pattern[] = "/tmp/swerve-restart-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dataDir = pattern;

  Json afterRestart;
  {
    DriverProcess game(dataDir);
    game.Ok({{"cmd", "start"}, {"endless", false}, {"world", FIRST_WORLD}});
    // The car keeps its lane: hits only slow a race down, and it ends at its finish score.
    for (int s = 0; s < RACE_SECONDS_LIMIT && game.Ok({{"cmd", "state"}})["scene"] != MENU_SCENE; s += 10) {
      game.Ok({{"cmd", "seconds"}, {"s", 10}});
    }
    const Json afterRace = game.Ok({{"cmd", "game"}});
    ASSERT_EQ(afterRace["scene"], MENU_SCENE) << "the race did not end";
    EXPECT_EQ(afterRace["endless"], false);
    ASSERT_TRUE(afterRace.contains("race"));
    const int place = afterRace["race"]["finishingPosition"].get<int>();
    EXPECT_TRUE(place >= 1 && place <= 12) << place;

    game.Ok({{"cmd", "restart"}});
    afterRestart = game.Ok({{"cmd", "game"}});
    afterRestart.erase("ok");
  }

  DriverProcess relaunched(dataDir);
  Json fresh = relaunched.Ok({{"cmd", "game"}});
  fresh.erase("ok");
  EXPECT_EQ(afterRestart, fresh) << "after restart: " << afterRestart.dump() << "\nfresh launch: " << fresh.dump();
  EXPECT_EQ(afterRestart["previousGameWasTrackGame"], false);

  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
}

}  // namespace
