// The run rules in a real run: when checkpoints are taken, the flawless popups, coins per pickup,
// star popups, lives and the revive offer, a race's percentage, its hits and its start, and what
// the end of a run leaves for the menus.
#include <array>
#include <stdexcept>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content/CoinsManager.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "menus/RewardGiver.h"
#include "support/RunFixture.h"
#include "track/Wave.h"

namespace {

// The helpers look at the live rules and at scene objects by name, so each test loads its run
// before it calls them.
class CheckpointHandlerTest : public RunTest {
 protected:
  // Raises the score one point at a time through IncrementScore, the call the rules offer for a
  // point, and runs no frames in between. What the rules do at their tick therefore waits until
  // the test calls RunFrames. It can only go up: a target at or below the present score changes
  // nothing.
  static void ScoreTo(int score) {
    while (Rules().GetScore() < score) Rules().IncrementScore();
  }
  // The count is a running total, so tests read it before the action and then expect that number
  // plus the plays they caused.
  static unsigned Plays(const char* soundName) { return Named(soundName).GetComponent<AudioSource>()->GetPlayCount(); }
  static Animator& Popup() { return *Named("_FlawlessPopup").GetComponent<Animator>(); }
  // The "+N" coin animations playing now.
  static std::vector<std::string> CoinAnimationTexts() {
    std::vector<std::string> texts;
    for (Transform* child : Named("_CoinAnimations").GetTransform().GetChildren()) {
      // Inactive children are skipped, which keeps the texts of animations that are not playing
      // out of the list.
      if (child->GetSceneObject().IsActiveSelf()) texts.push_back(child->GetSceneObject().GetComponentInChildren<Text>()->GetText());
    }
    return texts;
  }
};

TEST_F(CheckpointHandlerTest, ACheckpointIsTakenAtTheFirstTickAfterEveryTwentyPoints) {
  LoadHeldRun();
  ScoreTo(19);
  RunFrames(5);
  EXPECT_EQ(Rules().GetReachedCheckpointIndex(), 0) << "19 points never give a checkpoint";
  // The twentieth point makes 20 / 20 = 1 checkpoint due, but adding the point does not take it.
  // The index changes in the frame run below.
  ScoreTo(20);
  EXPECT_EQ(Rules().GetReachedCheckpointIndex(), 0) << "not before the rules' own tick";
  RunFrames(1);
  EXPECT_EQ(Rules().GetReachedCheckpointIndex(), 1);
  // 39 / 20 is still 1 in whole numbers, so the extra frames must not move the index. The next
  // point makes it 2.
  ScoreTo(39);
  RunFrames(3);
  EXPECT_EQ(Rules().GetReachedCheckpointIndex(), 1);
  ScoreTo(40);
  RunFrames(1);
  EXPECT_EQ(Rules().GetReachedCheckpointIndex(), 2);
}

// One speed at the end of a stretch without hits and the popup expected for it. Where text is null
// the playback speed is a filler that the test does not read.
struct FlawlessCase {
  float speed;
  const char* text;  // nullptr: no popup
  float playbackSpeed;
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as FlawlessCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FlawlessCase& c, std::ostream* out) { *out << "speed " << c.speed; }

class FlawlessPopupTest : public CheckpointHandlerTest, public ::testing::WithParamInterface<FlawlessCase> {};

TEST_P(FlawlessPopupTest, AFlawlessStretchShowsTheMessageOfItsSpeed) {
  const FlawlessCase& c = GetParam();
  ObjectSpawner& spawner = LoadHeldRun();
  // Set before the frame that takes the checkpoint, because the message follows from the speed at
  // that moment. No hit is made on the way to 20, so the stretch counts as flawless.
  spawner.moveSpeed = c.speed;
  const unsigned sounds = Plays("_FlawlessSound");
  ScoreTo(20);
  RunFrames(1);
  ASSERT_EQ(Rules().GetReachedCheckpointIndex(), 1);
  // Speeds below 30 leave the popup hidden, its text empty and its sound unplayed. The return is
  // needed: the checks below would compare with a null text and divide by a playback speed of 0.
  if (!c.text) {
    EXPECT_FALSE(Shown("_FlawlessPopup"));
    EXPECT_EQ(TextOf("_FlawlessPopup"), "");
    EXPECT_EQ(Plays("_FlawlessSound"), sounds);
    return;
  }
  EXPECT_TRUE(Shown("_FlawlessPopup"));
  EXPECT_EQ(TextOf("_FlawlessPopup"), c.text);
  // The longer messages play more slowly to stay readable for longer, and the wait before the last
  // check is stretched to match: 3 s at speed 1, 4 s at 0.75 and 6 s at 0.5.
  EXPECT_FLOAT_EQ(Popup().GetSpeed(), c.playbackSpeed);
  EXPECT_TRUE(Popup().IsInState("_FlawlessPopup"));
  EXPECT_EQ(Plays("_FlawlessSound"), sounds + 1);
  // The popup hides itself when its animation is over.
  RunFrames(static_cast<int>(3.0f / c.playbackSpeed / FRAME));
  // This holds only if the object is switched off at the end of its animation, since the test
  // itself does nothing to hide it.
  EXPECT_FALSE(Shown("_FlawlessPopup"));
}

// Thresholds 80, 75, ..., 40, then 30 (none at 35); from 100 on the stretch is called a cheat.
INSTANTIATE_TEST_SUITE_P(
    Speeds, FlawlessPopupTest,
    ::testing::Values(FlawlessCase{15, nullptr, 0}, FlawlessCase{29, nullptr, 0}, FlawlessCase{29.99f, nullptr, 0},
                      FlawlessCase{30, "Good Job!", 1}, FlawlessCase{35, "Good Job!", 1}, FlawlessCase{39.9f, "Good Job!", 1},
                      FlawlessCase{40, "Nice!", 1}, FlawlessCase{45, "Perfect!", 1}, FlawlessCase{50, "Amazing!", 1},
                      FlawlessCase{55, "Magnificent!", 1}, FlawlessCase{60, "Flawless!", 1},
                      FlawlessCase{65, "You're a wizard, Harry!", 0.75f},
                      FlawlessCase{70, "The Force is strong with this one!", 0.5f},
                      FlawlessCase{74.9f, "The Force is strong with this one!", 0.5f},
                      FlawlessCase{75, "Superman, we need you!", 0.8f}, FlawlessCase{80, "How?!?", 1},
                      FlawlessCase{99.5f, "How?!?", 1}, FlawlessCase{100, "Cheater?", 1}, FlawlessCase{250, "Cheater?", 1}));

TEST_F(CheckpointHandlerTest, OneHitSuppressesThePopupAndTheCountStartsAgainAtEachCheckpoint) {
  ObjectSpawner& spawner = LoadHeldRun();
  // A run can start with a single life, and then the hit below would empty it and bring up the
  // revive offer. With three lives the run simply goes on to its checkpoint.
  Rules().SetLives(3);
  spawner.moveSpeed = 40;
  ScoreTo(10);
  // The hit falls at 10 points, inside the stretch from 0 to 20, so it spoils the first checkpoint
  // only.
  Rules().OnObstacleHit();
  ScoreTo(20);
  RunFrames(1);
  ASSERT_EQ(Rules().GetReachedCheckpointIndex(), 1);
  EXPECT_FALSE(Shown("_FlawlessPopup"));
  // The count goes back to 0 when the checkpoint is taken. If it were kept, the hit would suppress
  // the popup at 40 as well.
  EXPECT_EQ(Rules().GetObstaclesHitSinceLastCheckpoint(), 0);

  // Set again so that the second stretch ends at exactly 40, the lowest speed for "Nice!",
  // whatever the hit and the checkpoint did to the speed.
  spawner.moveSpeed = 40;
  ScoreTo(40);
  RunFrames(1);
  EXPECT_TRUE(Shown("_FlawlessPopup")) << "the next stretch was flawless";
  EXPECT_EQ(TextOf("_FlawlessPopup"), "Nice!");
}

struct CoinCase {
  bool endless;
  int score;
  int coins;
};

void PrintTo(const CoinCase& c, std::ostream* out) { *out << (c.endless ? "endless" : "race") << " at " << c.score; }

class CoinPickupTest : public CheckpointHandlerTest, public ::testing::WithParamInterface<CoinCase> {};

// Runs each case as a fresh run: bring the score to the value, take one coin, then compare the
// coins, the sound and the animation with those of that one pickup.
TEST_P(CoinPickupTest, ACoinIsWorthTheCheckpointsReached) {
  const CoinCase& c = GetParam();
  ObjectSpawner& spawner = LoadRun(NORMAL_WORLD, c.endless);
  // With the track paused, the coin handed to the rules below is the only one the test counts.
  spawner.gamePaused = true;
  ScoreTo(c.score);
  // Checkpoints are taken at a tick and not with the point, so a frame runs first to have those of
  // this score taken before the coin is picked up.
  RunFrames(1);
  const int before = CoinsManager::GetCoins();
  const unsigned sounds = Plays("_PickupSound");
  Rules().OnCoinHit();
  RunFrames(1);
  // Compared as a difference, since the coin total does not have to start at 0. An endless run at
  // 139 has 139 / 20 = 6 checkpoints and gives 6 × 10 = 60, while a race at 97 has 4 and gives 4.
  EXPECT_EQ(CoinsManager::GetCoins() - before, c.coins);
  EXPECT_EQ(Plays("_PickupSound"), sounds + 1);
  // Exactly one animation may be playing. A coin taken before the first checkpoint still plays the
  // sound and shows "+0".
  EXPECT_EQ(CoinAnimationTexts(), std::vector<std::string>{"+" + std::to_string(c.coins)});
}

// Endless: 10 per checkpoint reached (score / 20); a race: 1 per checkpoint (it ends at 98 here).
INSTANTIATE_TEST_SUITE_P(ByScoreAndMode, CoinPickupTest,
                         ::testing::Values(CoinCase{true, 0, 0}, CoinCase{true, 19, 0}, CoinCase{true, 20, 10},
                                           CoinCase{true, 39, 10}, CoinCase{true, 120, 60}, CoinCase{true, 139, 60},
                                           CoinCase{false, 0, 0}, CoinCase{false, 19, 0}, CoinCase{false, 20, 1},
                                           CoinCase{false, 39, 1}, CoinCase{false, 60, 3}, CoinCase{false, 97, 4}));

class StarPopupTest : public CheckpointHandlerTest {
 protected:
  // Drives the score point by point up to last and returns each score at which a star state was
  // entered, with the state's name.
  std::vector<std::pair<int, std::string>> StarsUpTo(int last) {
    std::vector<std::pair<int, std::string>> stars;
    Animator& animator = *Named("_StarPopup").GetComponent<Animator>();
    while (Rules().GetScore() < last) {
      Rules().IncrementScore();
      // One frame for each point ties a state to the score that set it off. With several points in
      // a frame, the score recorded could be later than the one that triggered the star.
      RunFrames(1);
      const std::string& state = animator.GetCurrentStateName();
      // A state less than one and a half frames old was entered in the frame just run. A star that
      // plays on through later points is older than that, so it is listed once. The half frame
      // leaves room for rounding in the state's time.
      if (state != "Idle" && animator.GetStateTime() < 1.5f * FRAME) stars.emplace_back(Rules().GetScore(), state);
    }
    return stars;
  }
};

TEST_F(StarPopupTest, AnEndlessRunOfAWorldShowsEachStarAtExactlyItsScore) {
  LoadHeldRun(NORMAL_WORLD);
  const std::array<int, 3>& thresholds = World::GetWorld(NORMAL_WORLD).GetScoresForStars();
  // The expected list needs three different scores in rising order. With two equal thresholds, two
  // stars would be due in the same frame and the list could not hold.
  ASSERT_LT(thresholds[0], thresholds[1]);
  ASSERT_LT(thresholds[1], thresholds[2]);
  const std::vector<std::pair<int, std::string>> expected = {
      {thresholds[0], "_Star1"}, {thresholds[1], "_Star2"}, {thresholds[2], "_Star3"}};
  // Driving 25 points past the last threshold also shows that the third star does not come again
  // and that nothing follows it.
  EXPECT_EQ(StarsUpTo(thresholds[2] + 25), expected);
}

TEST_F(StarPopupTest, TheMainGameAndRacesShowNoStars) {
  const std::array<int, 3>& thresholds = World::GetWorld(NORMAL_WORLD).GetScoresForStars();
  LoadHeldRun(NO_WORLD);
  // The drive ends one point past the third threshold, so all three star scores are passed without
  // a star.
  EXPECT_TRUE(StarsUpTo(thresholds[2] + 1).empty()) << "the main endless game";

  // All its special prizes won, a chance of 0 makes a coin race at difficulty 1: the longest.
  WorldProgress& progress = World::GetWorld(NORMAL_WORLD).GetWorldProgress();
  while (!progress.Completed100Percent()) progress.IncrementAndSaveRewardsUnlocked();
  // The race is prepared before the run is loaded, and the finish score it settles on limits the
  // drive below.
  PrizeManager& prizes = PrepareRace(NORMAL_WORLD, 0.0f);
  ObjectSpawner& race = LoadRun(NORMAL_WORLD, false);
  race.gamePaused = true;
  // Guards the next check against passing for nothing: in a race that ended before the first
  // threshold, the list would be empty anyway.
  ASSERT_GT(prizes.GetRaceFinishScore(), thresholds[0] + 1) << "the race passes the first star's score";
  // Stops one point short of the finish, so the race is still on while the stars are watched.
  EXPECT_TRUE(StarsUpTo(prizes.GetRaceFinishScore() - 1).empty()) << "a race of the world";
}

TEST_F(CheckpointHandlerTest, LivesShowAsXAndTheFirstEmptyingOffersTheRevive) {
  ObjectSpawner& spawner = LoadRun(NO_WORLD, true);
  EXPECT_EQ(TextOf("_LivesText"), "x1");
  EXPECT_TRUE(Shown("_HeartPanel"));
  // In an endless run a point pickup gives a life, which takes the count from 1 to 2 and lets the
  // test see a hit that does not empty it.
  Rules().OnPointHit();
  EXPECT_EQ(TextOf("_LivesText"), "x2");
  const unsigned hits = Plays("_HitSound");
  Rules().OnObstacleHit();
  EXPECT_EQ(TextOf("_LivesText"), "x1");
  EXPECT_FALSE(Shown("_ReviveScreen"));
  // The second hit takes the last life. The track and the input stop within this call, before any
  // frame runs, while the revive screen waits for the beat.
  Rules().OnObstacleHit();
  EXPECT_EQ(Plays("_HitSound"), hits + 2);
  EXPECT_EQ(Rules().GetLives(), 0);
  EXPECT_EQ(TextOf("_LivesText"), "x0");
  EXPECT_TRUE(spawner.gamePaused) << "the track stops at the hit";
  EXPECT_FALSE(Car().InputEnabled);
  // A beat with the crash in sight, then the question.
  const int beatFrames = static_cast<int>(CheckpointHandler::REVIVE_BEAT_SECONDS / FRAME);
  // Checks two frames before the end of the beat and again one frame after it. The margin absorbs
  // the truncation in beatFrames and the rounding in the summed frame times; the next test covers
  // the exact end.
  RunFrames(beatFrames - 2);
  EXPECT_FALSE(Shown("_ReviveScreen")) << "the crash shows first";
  RunFrames(3);
  EXPECT_TRUE(Shown("_ReviveScreen"));
  EXPECT_TRUE(spawner.gamePaused) << "the revive screen holds the track";
  // The track is held by gamePaused and not by stopping time, so the time scale has to stay at 1
  // while the question shows.
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
  EXPECT_FALSE(Car().InputEnabled);
  // Two more frames give a scene change the chance to happen, and the run must still be waiting
  // for the answer.
  RunFrames(2);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);

  // Lives given back, then lost again: the run ends without a second offer.
  Rules().RemoveReviveScreen();
  // Two lives, so that the first hit shows that a mere loss ends nothing and the second one
  // empties the count again.
  Rules().SetLives(2);
  Rules().OnObstacleHit();
  EXPECT_FALSE(SceneManager::IsLoadPending());
  Rules().OnObstacleHit();
  // The load is requested inside the hit itself, with no beat and no question, because the offer
  // was already used. The scene changes in the next frame.
  EXPECT_TRUE(SceneManager::IsLoadPending()) << "the run ends at once";
  EXPECT_EQ(TextOf("_LivesText"), "x0");
  EXPECT_FALSE(Shown("_ReviveScreen"));
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), MENU_SCENE_INDEX);
}

TEST_F(CheckpointHandlerTest, TheQuestionComesOnTheFrameThatEndsTheBeatExactly) {
  LoadRun(NO_WORLD, true);
  Rules().OnObstacleHit();
  // The run starts with one life, so a single hit is enough to start the beat.
  ASSERT_EQ(Rules().GetLives(), 0);
  // Two frames of half the beat each (0.6 s, and 1.2 s is twice it exactly in a float).
  const float half = CheckpointHandler::REVIVE_BEAT_SECONDS / 2.0f;
  // The second argument is the length of the frame, here 0.6 s. After it half the beat is still
  // left.
  RunFrames(1, half);
  EXPECT_FALSE(Shown("_ReviveScreen"));
  RunFrames(1, half);
  // The elapsed time now equals the beat exactly, so reaching it must be enough. A strict "greater
  // than" would put the question one frame later.
  EXPECT_TRUE(Shown("_ReviveScreen"));
}

class RaceRulesTest : public CheckpointHandlerTest {
 protected:
  // The first world's race at difficulty 0.5: race speed 18, finish at a score of 98.
  ObjectSpawner& LoadRace() {
    PrepareRace(NORMAL_WORLD, 0.5f);
    ObjectSpawner& spawner = LoadRun(NORMAL_WORLD, false);
    // The tests below are worked out for a finish at 98, so another number stops them here with a
    // clear cause. It throws because GoogleTest's ASSERT macros only work in functions that return
    // void.
    if (PrizeManager::Get()->GetRaceFinishScore() != 98) throw std::logic_error("the race is not the one worked out");
    return spawner;
  }
};

TEST_F(RaceRulesTest, TheScoreShowsTheWholePercentageOfTheTrack) {
  ObjectSpawner& spawner = LoadRace();
  spawner.gamePaused = true;
  EXPECT_EQ(TextOf("_ScoreText"), "0%");
  // (1 / 98) × score, truncated.
  const std::pair<int, const char*> shown[] = {{1, "1%"}, {48, "48%"}, {49, "50%"}, {50, "51%"}, {97, "98%"}};
  // The scores are in rising order because ScoreTo cannot go back.
  for (const auto& [score, text] : shown) {
    ScoreTo(score);
    // The percentage is cut off and not rounded: 48 / 98 is 48.98 % and shows 48%, 49 / 98 is
    // exactly 50%, and 97 / 98 is 98.98 % and shows 98%. No frame runs in between, so the text has
    // to change with the point.
    EXPECT_EQ(TextOf("_ScoreText"), text) << "score " << score;
  }
}

// A race whose finish score was never set: nothing of it counts as covered.
class UnsetFinish : public TrackRace {
 public:
  // The object makes itself the current race for as long as it lives. The destructor takes it away
  // again, so that no pointer to a destroyed local object stays behind.
  UnsetFinish() { SetCurrent(this); }
  ~UnsetFinish() { SetCurrent(nullptr); }
  int GetRaceFinishScore() const override { return 0; }
  float GetFastestOpponentSpeedForRaceRewards() const override { return 14.0f; }
  // Index 0 gives 14, the same as the fastest speed above, and each further opponent is 1 slower.
  float GetOpponentSpeedForRaceRewards(int opponentIndex) const override { return 14.0f - static_cast<float>(opponentIndex); }
};

TEST_F(RaceRulesTest, ARaceWithNoFinishScoreShowsNothingCovered) {
  PrepareRace(NORMAL_WORLD);
  // Created after PrepareRace and before LoadRun, so that this is the current race when the run
  // starts.
  UnsetFinish race;
  ObjectSpawner& spawner = LoadRun(NORMAL_WORLD, false);
  spawner.gamePaused = true;
  EXPECT_EQ(TextOf("_ScoreText"), "0%");
  // Dividing by a finish score of 0 would give infinity, or NaN for 0 / 0, and NaN is not equal to
  // 0. The zero finish therefore has to be handled before the division.
  EXPECT_EQ(Rules().GetPercentageOfTrack(), 0.0f);
}

TEST_F(RaceRulesTest, HitsHalveTheSpeedAndNeverCostLives) {
  ObjectSpawner& spawner = LoadRace();
  EXPECT_FALSE(Shown("_HeartPanel"));
  spawner.gamePaused = true;
  float speed = spawner.moveSpeed;
  ASSERT_FLOAT_EQ(speed, 18.0f);
  // Each hit halves what the one before left: 18, 9, 4.5, 2.25. The single life stays, although in
  // an endless run the first hit would have taken it.
  for (int hit = 0; hit < 3; ++hit) {
    Rules().OnObstacleHit();
    speed /= 2;
    EXPECT_FLOAT_EQ(spawner.moveSpeed, speed);
    EXPECT_EQ(Rules().GetLives(), 1);
  }
  EXPECT_FALSE(Shown("_ReviveScreen"));
  // Gives a scene change or a late revive beat time to begin before the scene is checked.
  RunFrames(2);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);
}

TEST_F(RaceRulesTest, TheCountdownHoldsTheStartUntilItReleasesTheTrack) {
  ObjectSpawner& spawner = LoadRace();
  EXPECT_TRUE(spawner.gamePaused);
  EXPECT_TRUE(Shown("_Countdown"));
  EXPECT_TRUE(Named("_Countdown").GetComponent<Animator>()->IsInState("_Countdown"));
  // The position of the first row stands for the whole track: while the race is held it must not
  // move at all.
  const float z = spawner.GetWave(0).GetWaveZPosition();
  int frames = 0;
  // The limit of 600 frames turns a countdown that does not release the track into a failure at
  // the ASSERT below, where an open loop would hang the test.
  while (spawner.gamePaused && frames < 600) {
    EXPECT_FLOAT_EQ(spawner.GetWave(0).GetWaveZPosition(), z) << "frame " << frames;
    RunFrames(1);
    ++frames;
  }
  ASSERT_FALSE(spawner.gamePaused);
  EXPECT_GE(frames * FRAME, 2.5f) << "the countdown counts down before the race starts";
  EXPECT_TRUE(Car().InputEnabled);
  RunFrames(5);
  // Rows come towards the car with falling z, so a smaller value than at the start means that the
  // track is moving.
  EXPECT_LT(spawner.GetWave(0).GetWaveZPosition(), z) << "the rows come";
  // The countdown is checked well after the release, since it may stay on screen for a while once
  // the race is under way.
  RunFrames(120);
  EXPECT_FALSE(Shown("_Countdown")) << "the countdown hides when it is over";
}

TEST_F(CheckpointHandlerTest, TheEndOfARunTellsTheMenusWhetherARaceWasPlayed) {
  for (bool endless : {true, false}) {
    // Starts from the opposite of the expected value, so the check passes only if ending the run
    // really writes the flag: true before an endless run, which must leave false, and false before
    // a race.
    RewardGiver::previousGameWasTrackGame = endless;
    LoadRun(NORMAL_WORLD, endless);
    Rules().EndRun();
    // EndRun asks for the menu scene, and the change is seen after the next frame.
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), MENU_SCENE_INDEX);
    EXPECT_EQ(RewardGiver::previousGameWasTrackGame, !endless) << (endless ? "endless" : "race");
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
  }
}

}  // namespace
