// The result of an endless run over the menus, on the game's own menu scene: what it says for
// each kind of outcome, its buttons, and that it shows once per run.
#include <gtest/gtest.h>

#include <string>

#include "content/Global.h"
#include "content/World.h"
#include "menus/MenuSceneFixture.h"
#include "menus/RunResultPopup.h"
#include "menus/StarManager.h"
#include "platform/SceneManager.h"
#include "run/RunResult.h"
#include "support/EngineFixture.h"

namespace {

// Drives the endless-run popup through a real menu load. A test fills a RunResult, EndRun puts its
// world into Global, records the result and loads the menus, and the test then reads the popup's
// named lines and what is visible. A recorded result is shown by the next menu load only, so a
// test that wants the popup again has to end another run. The spare line and button are set
// directly on the open popup instead.
class RunResultPopupTest : public MenuSceneTest<GameTest> {
 protected:
  // The menus come back after an endless run with this outcome.
  void EndRun(const RunResult& result) {
    // The result is recorded before the menus load, because the popup is expected to be open as
    // soon as LoadMenus returns.
    Global::world = result.world;
    RunResult::Record(result);
    LoadMenus();
  }
  // INSTANCE is tested first, so a scene without the popup counts as closed instead of
  // dereferencing null.
  static bool PopupOpen() { return RunResultPopup::INSTANCE && RunResultPopup::INSTANCE->IsOpen(); }
  static std::string Line(const char* name) { return TextOf(name); }
};

TEST_F(RunResultPopupTest, ItSaysTheScoreTheBestTheCoinsAndTheStarsOfEachOutcome) {
  World& ropes = World::GetWorld(0);
  // Read from the world rather than written as a number, so the case below stays exactly on the
  // limit for two stars if the limits change.
  const int twoStars = ropes.GetScoresForStars()[1];
  struct Case {
    int score;
    int bestBefore;
    bool cheat;
    World* world;
    // nullptr: the expected text is built from the two-star score, which is known only at run
    // time.
    const char* best;
    const char* newBest;  // nullptr: the line is hidden
    int stars;            // -1: no stars (the main endless game)
  };
  const std::string twoStarsText = std::to_string(twoStars);
  // A score equal to the best (80 on 80, 0 on 0) is no new best. A cheated 95 leaves the best at
  // 80 and uses the new-best line for the reason.
  const Case cases[] = {
      {57, 80, false, nullptr, "Best: 80", nullptr, -1},
      {95, 80, false, nullptr, "Best: 95", "New best!", -1},
      {80, 80, false, nullptr, "Best: 80", nullptr, -1},
      {95, 80, true, nullptr, "Best: 80", "Not saved because cheats were active", -1},
      {0, 0, false, nullptr, "Best: 0", nullptr, -1},
      {twoStars, 0, false, &ropes, nullptr, "New best!", 2},
  };
  for (const Case& c : cases) {
    RunResult result;
    result.score = c.score;
    result.bestBefore = c.bestBefore;
    result.usedCheat = c.cheat;
    result.world = c.world;
    result.coinsGained = 1250;
    EndRun(result);
    ASSERT_TRUE(PopupOpen()) << c.score;
    EXPECT_EQ(Line("_Result Title"), "Run Over");
    EXPECT_EQ(Line("_Result World"), c.world ? "The Ropes" : "Main Endless Game");
    EXPECT_EQ(Line("_Result Score"), "Score: " + std::to_string(c.score));
    EXPECT_EQ(Line("_Result Best"), c.best ? std::string(c.best) : "Best: " + twoStarsText);
    EXPECT_EQ(Shown("_Result New Best"), c.newBest != nullptr) << c.score;
    if (c.newBest) {
      EXPECT_EQ(Line("_Result New Best"), c.newBest);
    }
    EXPECT_EQ(Line("_Result Coins Text"), "+1,250");
    EXPECT_EQ(Shown("_Result Stars"), c.stars >= 0);
    if (c.stars >= 0) {
      EXPECT_EQ(Named("_Result Stars").GetComponent<StarManager>()->CountFilledStars(), c.stars);
    }
    EXPECT_FALSE(Shown("_Result Extra")) << "the spare line waits for runs that have more to say";
    EXPECT_FALSE(Shown("_Result Extra Button"));
  }
}

TEST_F(RunResultPopupTest, PlayAgainStartsTheSameEndlessRunMenuShowsTheScreenBelowAndItShowsOncePerRun) {
  RunResult result;
  result.score = 12;
  result.world = &World::GetWorld(0);
  EndRun(result);
  ASSERT_TRUE(PopupOpen());
  Press("_Play Again");
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);
  EXPECT_TRUE(Global::endlessGame);
  EXPECT_EQ(Global::world, &World::GetWorld(0));

  // Recording the result again is what lets the popup open a second time.
  EndRun(result);
  ASSERT_TRUE(PopupOpen());
  Press("_Result Menu");
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(ActiveScreens(), std::vector<int>{MAIN_MENU_SCREEN});
  LoadMenus();
  EXPECT_FALSE(PopupOpen()) << "the menus loaded again without a run in between";
}

TEST_F(RunResultPopupTest, TheSpareLineAndButtonShowWhatTheyAreGiven) {
  RunResult result;
  result.score = 5;
  EndRun(result);
  int pressed = 0;
  RunResultPopup::INSTANCE->SetExtraLine("Daily best: 40");
  // The action holds a reference to the local counter, so it must not run after this test has
  // returned.
  RunResultPopup::INSTANCE->SetExtraButton("Share", [&pressed] { ++pressed; });
  EXPECT_EQ(Line("_Result Extra"), "Daily best: 40");
  Press("_Result Extra Button");
  EXPECT_EQ(pressed, 1);
  RunResultPopup::INSTANCE->SetExtraButton("", nullptr);
  EXPECT_FALSE(Shown("_Result Extra Button"));
}

}  // namespace
