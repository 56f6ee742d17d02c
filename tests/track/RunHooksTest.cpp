// The run rules and the car as the track uses them: lane steps, lives, the end of a run.

#include "platform/Text.h"
#include "support/RunFixture.h"

namespace {

// The expected lanes and direction are written out by hand rather than read from the world, so a
// change to a world's track rules must be repeated in the cases.
struct StepCase {
  const char* name;
  int worldId;
  int lanes;
  bool reversed;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class LaneStepTest : public RunTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LaneStepTest, StepsMoveOneLaneAndStopAtTheEdges) {
  const StepCase& c = GetParam();
  ObjectSpawner& spawner = LoadHeldRun(c.worldId, true);
  spawner.gamePaused = false;  // steps are ignored while the track is held
  // In a reversed world MoveLeft raises the lane index instead of lowering it.
  const int left = c.reversed ? 1 : -1;
  const int start = Car().GetCurrentCarOffset();
  Car().MoveLeft();
  EXPECT_EQ(Car().GetCurrentCarOffset(), start + left);
  Car().MoveRight();
  EXPECT_EQ(Car().GetCurrentCarOffset(), start);
  // Two steps more than there are lanes, so the car pushes against the edge from wherever it
  // starts: with 3 lanes, 5 calls where at most 2 can move it.
  for (int i = 0; i < c.lanes + 2; ++i) Car().MoveLeft();
  const int edge = c.reversed ? c.lanes - 1 : 0;
  EXPECT_EQ(Car().GetCurrentCarOffset(), edge);
  // No frame has run since the steps, so the step itself must place the car at the lane's x.
  EXPECT_FLOAT_EQ(Car().GetTransform().GetLocalPosition().x, spawner.GetOffset(edge, ObjectSpawner::X_AXIS));
}

INSTANTIATE_TEST_SUITE_P(Worlds, LaneStepTest,
                         ::testing::Values(StepCase{"NoWorld", -1, 5, false}, StepCase{"Reversed", 3, 5, true},
                                           StepCase{"ThreeLanes", THREE_LANES_WORLD, 3, false},
                                           StepCase{"CrazyLanes", CRAZY_LANES_WORLD, 15, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(RunTest, LaneStepsWaitWhileTheTrackIsHeld) {
  ObjectSpawner& spawner = LoadHeldRun(-1, true);
  ASSERT_TRUE(spawner.gamePaused);
  Car().MoveLeft();
  // Lane 2 is the middle of five, where the car starts; a step that was not ignored would give 1.
  EXPECT_EQ(Car().GetCurrentCarOffset(), 2);
}

TEST_F(RunTest, TheLastLifeOffersOneReviveThenTheNextHitEndsTheRun) {
  LoadHeldRun(-1, true);
  ASSERT_EQ(Rules().GetLives(), 1);
  // The first hit takes the only life and opens the revive question, so the run scene must still
  // be there after the next frame.
  Rules().OnObstacleHit();
  EXPECT_EQ(Rules().GetLives(), 0);
  EXPECT_TRUE(Rules().HadReviveOption());
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);
  // With the revive already offered, a hit at 0 lives ends the run; the count stays at 0 rather
  // than going below it.
  Rules().OnObstacleHit();
  EXPECT_EQ(Rules().GetLives(), 0);
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 0);
  EXPECT_EQ(ObjectSpawner::Get(), nullptr) << "the track went with its scene";
  EXPECT_EQ(CheckpointHandler::Get(), nullptr);
  EXPECT_EQ(CarController::INSTANCE, nullptr);
}

TEST_F(RunTest, EndlessScoresAreRecordedAsTheLastScore) {
  LoadHeldRun(-1, true);
  EXPECT_EQ(Global::lastMainScore, 0) << "a run that ends at once records 0";
  Rules().IncrementScore();
  Rules().IncrementScore();
  EXPECT_EQ(Global::lastMainScore, 2);
  // Clears the 2 recorded above, so the last check can tell whether a world's run touches the main
  // score.
  ResetGameState();
  LoadHeldRun(NORMAL_WORLD, true);
  Rules().IncrementScore();
  EXPECT_EQ(World::GetWorld(NORMAL_WORLD).lastScore, 1);
  // Loading a main run would have set this to 0, as above; -1 shows that a world's run leaves it
  // alone.
  EXPECT_EQ(Global::lastMainScore, -1);
}

TEST_F(RunTest, ARaceRecordsTheShareOfTheTrackWhenItEnds) {
  PrizeManager& prizes = PrepareRace(NORMAL_WORLD, 0.5f);  // finish score 98
  // A stale place set before the load, so that the 0 below proves the load resets it. The manager
  // must exist by then, or the fixture would prepare a race of its own.
  prizes.FinishingPosition = 3;
  LoadHeldRun(NORMAL_WORLD, false);
  EXPECT_EQ(prizes.FinishingPosition, 0) << "a race starts unfinished";
  // 49 of the 98 points to the finish make a share of 0.5.
  for (int i = 0; i < 49; ++i) Rules().IncrementScore();
  EXPECT_NEAR(Rules().GetPercentageOfTrack(), 0.5f, 1e-6f);
  Rules().EndRun();
  EXPECT_NEAR(prizes.PercentageOfPreviousRaceCompleted, 0.5f, 1e-6f);
}

}  // namespace
