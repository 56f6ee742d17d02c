// Signing in, showing leaderboards and reporting scores through the local game-services client.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Popups.h"
#include "engine/core/LocalGameServices.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "content/World.h"
#include "run/GameServicesManager.h"
#include "run/RunResult.h"
#include "support/EngineFixture.h"

namespace {

using engine::LocalGameServices;

// Stands in for the menu scene's information popup and keeps what it was asked to show.
struct RecordingInfoPopup : IInfoPopup {
  // Only the text is kept. The callback is neither stored nor called, so nothing that depends on
  // the popup being closed happens in these tests.
  void OpenInfoPopup(const std::string& text, std::function<void()>) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

class GameServicesManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Registered after the base set-up and before a manager exists, so that even a message from
    // the first sign-in would be recorded.
    Popups::SetInfo(&popup);
  }
  void TearDown() override {
    // Unregistered first, while the popup is still alive. It is a member of the fixture and goes
    // away with it, and a pointer left behind would dangle.
    Popups::ClearInfo(&popup);
    GameTest::TearDown();
  }
  // The manager of a menu scene, started; the sign-in it begins answers in the next frame.
  GameServicesManager& StartManager(bool signInSucceeds) {
    // The outcomes are set before the manager exists, because it signs in as soon as it starts.
    // The first value decides the sign-in and the second the score reports.
    LocalGameServices::Get().SetOutcomes(signInSucceeds, true);
    GameServicesManager& manager = SceneObject::Create("_GameServices").AddComponent<GameServicesManager>();
    // One frame starts the manager and the next brings the answer to its sign-in.
    RunFrames(2);
    return manager;
  }
  bool Logged(const std::string& line) {
    // Taking the lines empties the log, including those after a match. Each call therefore sees
    // only what was logged since the last one, and two lines of the same moment cannot be looked
    // for one after the other.
    for (const std::string& logged : engine::Engine::TakeLogLines()) {
      if (logged.find(line) != std::string::npos) return true;
    }
    return false;
  }
  // The title of the leaderboard screen, or "" when none shows.
  static std::string ShownBoard() {
    SceneObject* title = SceneObject::Find(LocalGameServices::TITLE_NAME);
    return title ? title->GetComponent<Text>()->GetText() : "";
  }

  RecordingInfoPopup popup;
};

TEST_F(GameServicesManagerTest, StartingActivatesTheClientAndSignsIn) {
  GameServicesManager& manager = StartManager(true);
  // The static instance has to point at the manager just started.
  EXPECT_EQ(GameServicesManager::INSTANCE, &manager);
  EXPECT_TRUE(manager.IsServiceActivated());
  EXPECT_TRUE(LocalGameServices::Get().IsActivated());
  EXPECT_TRUE(LocalGameServices::Get().IsAuthenticated());
  EXPECT_TRUE(Logged("Login Sucess"));
}

TEST_F(GameServicesManagerTest, ALeaderboardIdOfEightCharactersShowsItsBoardAndSevenShowAll) {
  GameServicesManager& manager = StartManager(true);
  // The length of the id alone decides here. Seven characters are too few for a board of its own,
  // so the list of all boards opens within the call.
  manager.OnShowLeaderboard("1234567");
  EXPECT_EQ(ShownBoard(), "Leaderboards") << "all of them, at once";
  manager.OnShowLeaderboard("12345678");
  // A single board shows only after a frame has run, unlike the list above.
  RunFrames(1);
  EXPECT_EQ(ShownBoard(), "Leaderboard");
}

TEST_F(GameServicesManagerTest, AFailedSignInSaysWhyBeforeALeaderboardAndOnlyLogsOtherwise) {
  GameServicesManager& manager = StartManager(false);
  // This check also clears the log, so the same words found further down must come from a second
  // attempt to sign in.
  EXPECT_TRUE(Logged("Login failed"));
  EXPECT_TRUE(popup.shown.empty()) << "the sign-in at the start says nothing";
  manager.OnShowLeaderboard("the-ropes-hiscores");
  // Showing a board while signed out tries the sign-in again, and the frames let its failure
  // arrive. Only this attempt, which the player asked for, opens the popup.
  RunFrames(2);
  EXPECT_TRUE(Logged("Login failed")) << "the sign-in is tried again when the service is prepared";
  EXPECT_EQ(ShownBoard(), "");
  EXPECT_EQ(popup.shown, std::vector<std::string>{std::string(GameServicesManager::SIGN_IN_FAILED_TEXT)});
  // "none" has four characters and so counts as a placeholder. The list opens although the sign-in
  // failed, and the popup count stays at 1.
  manager.OnShowLeaderboard("none");
  EXPECT_EQ(ShownBoard(), "Leaderboards") << "a placeholder needs no sign-in";
  EXPECT_EQ(popup.shown.size(), 1u);
}

TEST_F(GameServicesManagerTest, ScoreReportsLogSuccessAndTellThePlayerOfAFailure) {
  GameServicesManager& manager = StartManager(true);
  manager.AddLeaderboardScore(420, "the-ropes-hiscores", false);
  RunFrames(1);
  EXPECT_TRUE(Logged("Update Score Success"));
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("the-ropes-hiscores"), 420);

  // Signing in still works and only the reports fail from here on, so the popup can only be about
  // the score.
  LocalGameServices::Get().SetOutcomes(true, false);
  manager.AddLeaderboardScore(500, "the-ropes-hiscores", false);
  RunFrames(1);
  EXPECT_EQ(popup.shown, std::vector<std::string>{"Your score could not be saved to the leaderboard."});
  // The failed 500 must leave the 420 reported earlier in place.
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("the-ropes-hiscores"), 420);
}

TEST_F(GameServicesManagerTest, AReportWhileSignedOutSignsInFirstOnlyWhenAskedTo) {
  GameServicesManager& manager = StartManager(true);
  manager.OnLogout();
  EXPECT_FALSE(LocalGameServices::Get().IsAuthenticated());
  // With false as the last argument, the report is dropped while signed out: no sign-in is started
  // and the board stays without a score.
  manager.AddLeaderboardScore(300, "the-ropes-hiscores", false);
  RunFrames(2);
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("the-ropes-hiscores"), std::nullopt);
  EXPECT_FALSE(LocalGameServices::Get().IsAuthenticated());

  manager.AddLeaderboardScore(300, "the-ropes-hiscores", true);
  // Two frames, as the sign-in has to be answered before the score can be reported.
  RunFrames(2);
  EXPECT_TRUE(LocalGameServices::Get().IsAuthenticated());
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("the-ropes-hiscores"), 300);
}

TEST_F(GameServicesManagerTest, AnEndlessRunIsReportedToItsOwnBoardUnlessItCheatedScoredNothingOrHasNone) {
  GameServicesManager& manager = StartManager(true);
  struct Case {
    int score;
    bool cheat;
    int world;  // -1: the main endless game
    const char* board;  // where the score lands, or nullptr
  };
  const Case cases[] = {
      {57, false, -1, "swerve-endless-hiscores"},
      {33, false, 0, "the-ropes-hiscores"},
      {95, true, -1, nullptr},
      {0, false, 0, nullptr},
      {40, false, 1, nullptr},  // a placeholder: no board of its own
  };
  for (const Case& c : cases) {
    RunResult run;
    run.score = c.score;
    run.usedCheat = c.cheat;
    // A null world marks the main endless game, so -1 must not reach GetWorld.
    run.world = c.world < 0 ? nullptr : &World::GetWorld(c.world);
    // The cases share one client and its boards keep their scores from case to case, so each case
    // is measured by how much the boards have grown.
    const auto mainBefore = LocalGameServices::Get().GetBoard("swerve-endless-hiscores").scores.size();
    const auto ropesBefore = LocalGameServices::Get().GetBoard("the-ropes-hiscores").scores.size();
    manager.ReportRun(run);
    RunFrames(2);
    const auto main = LocalGameServices::Get().GetBoard("swerve-endless-hiscores").scores;
    const auto ropes = LocalGameServices::Get().GetBoard("the-ropes-hiscores").scores;
    const std::string board = c.board ? c.board : "";
    // The comparison adds 1 or 0. The 57 of the main game must lengthen its board by one and leave
    // the other alone, while the cheated 95 must lengthen neither.
    EXPECT_EQ(main.size(), mainBefore + (board == "swerve-endless-hiscores")) << c.score;
    EXPECT_EQ(ropes.size(), ropesBefore + (board == "the-ropes-hiscores")) << c.score;
    if (board == "swerve-endless-hiscores") {
      // The main board receives just one score in all these cases, so the first entry is the one
      // reported, whichever way the board is sorted. The same goes for the other board below.
      EXPECT_EQ(main.front().score, c.score);
    }
    if (board == "the-ropes-hiscores") {
      EXPECT_EQ(ropes.front().score, c.score);
    }
  }
}

}  // namespace
