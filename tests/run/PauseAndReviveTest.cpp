// Pausing and reviving in a real run: the pause keys, the countdown and its abandonment, losing
// focus or going to the background, and the revive paid with a rewarded video, watched, refused
// or declined.
#include <stdexcept>
#include <ostream>
#include <string>

#include "engine/core/AnalyticsLog.h"
#include "engine/core/InputState.h"
#include "engine/core/LocalAdvertisement.h"
#include "platform/Animator.h"
#include "platform/EventSystem.h"
#include "platform/RectTransform.h"
#include "menus/RewardGiver.h"
#include "run/ReviveMenu.h"
#include "run/RewardedAdvertisement.h"
#include "support/RunFixture.h"
#include "track/Wave.h"

namespace {

// The x of a tap in the left half of the screen, which steers left.
constexpr float LEFT_HALF = 320.0f;
// The countdown shows 3, 2, 1 for a second each before it releases the track.
constexpr float COUNTDOWN_SECONDS = 3.0f;

// Shared steps for the suites below: steering, waiting for the track's release, reaching the
// revive question and watching a video. The parameterised suites derive from it too.
class PauseAndReviveTest : public RunTest {
 protected:
  static Animator& Countdown() { return *Named("_Countdown").GetComponent<Animator>(); }
  // The first row's z shows whether the track moves: it falls as the run goes on and stays the
  // same while the track is held.
  static float FirstRowZ(const ObjectSpawner& spawner) { return spawner.GetWave(0).GetWaveZPosition(); }
  // Tries every way to steer left; returns whether the car moved.
  bool AnyStepMoves() {
    // Calls the car directly, then uses the key, then a touch, and compares lanes only at the end.
    // All three go left, so false means "blocked" only while there is a lane to the left. If steps
    // do count, the car may move more than one lane.
    const int lane = Lane();
    Car().MoveLeft();
    PressKey(KeyCode::LEFT);
    Tap(LEFT_HALF);
    return Lane() != lane;
  }
  // Frames until the track is released, steering on each one; fails if a step got through.
  int FramesUntilReleased(const ObjectSpawner& spawner) {
    int frames = 0;
    const int lane = Lane();
    // The limit of 1000 frames, over 16 seconds, keeps a track that is never released from hanging
    // the test; the callers that compare the duration then fail on it.
    while (spawner.gamePaused && frames < 1000) {
      Car().MoveLeft();
      EXPECT_EQ(Lane(), lane) << "a step during the countdown, frame " << frames;
      RunFrames(1);
      ++frames;
    }
    return frames;
  }
  // Counts over the whole analytics log, not since the last call, so a test compares totals: 0
  // before the revive, 1 after it and still 1 at the end of the run.
  static int ReviveEvents() {
    int count = 0;
    for (const Json& event : engine::AnalyticsLog::Get().GetEvents()) {
      if (event["event"] == "Revive") {
        ++count;
        EXPECT_TRUE(event["payload"].empty()) << "the revive event has no payload";
      }
    }
    return count;
  }
  // The endless run loses its only life: the revive screen is offered.
  ObjectSpawner& LoseTheOnlyLife() {
    ObjectSpawner& spawner = LoadRun(NO_WORLD, true);
    Rules().OnObstacleHit();
    // The division is rounded down, so one frame is added to get past the end of the beat between
    // the lost life and the question.
    RunFrames(static_cast<int>(CheckpointHandler::REVIVE_BEAT_SECONDS / FRAME) + 1);
    // Throws so that a test never goes on to click buttons of a screen that is not there.
    if (!Shown("_ReviveScreen")) throw std::logic_error("no revive offered");
    RunFrames(1);
    return spawner;
  }
  // Watches the video shown now to its end and closes it.
  void WatchToTheEnd() {
    // Runs one second longer than the video so that its close button can be used. The two frames
    // after the click let the result reach the run.
    RunFrames(static_cast<int>((engine::LocalAdvertisement::VIDEO_SECONDS + 1) / FRAME));
    Click(engine::LocalAdvertisement::CLOSE_BUTTON_NAME);
    RunFrames(2);
  }
};

// RunTest already brings googletest's Test class, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class PauseKeyTest : public PauseAndReviveTest, public ::testing::WithParamInterface<KeyCode> {};

TEST_P(PauseKeyTest, TheFirstPressStopsTimeTheSecondCountsDownAndTheCountdownReleasesTheTrack) {
  ObjectSpawner& spawner = LoadRun(NO_WORLD, true);
  ASSERT_FALSE(spawner.gamePaused) << "an endless run moves from its first frame";
  PressKey(GetParam());
  EXPECT_TRUE(Rules().PauseScreenIsVisible());
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
  // Read while time is stopped and compared twice: it must be equal after thirty stopped frames
  // and smaller once the run goes on.
  const float z = FirstRowZ(spawner);
  RunFrames(30);
  EXPECT_FLOAT_EQ(FirstRowZ(spawner), z) << "nothing moves while time stands still";
  // Steering has to be blocked by the pause as well, not just the movement of the track.
  EXPECT_FALSE(AnyStepMoves());

  PressKey(GetParam());
  EXPECT_FALSE(Rules().PauseScreenIsVisible());
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
  EXPECT_TRUE(Shown("_Countdown"));
  EXPECT_TRUE(Countdown().IsInState("_Countdown"));
  EXPECT_TRUE(spawner.gamePaused);
  const int frames = FramesUntilReleased(spawner);
  // Three seconds are 180 frames; three frames either way are allowed for the start and the end of
  // the animation.
  EXPECT_NEAR(frames * FRAME, COUNTDOWN_SECONDS, 3 * FRAME);
  EXPECT_TRUE(Car().InputEnabled);
  EXPECT_TRUE(AnyStepMoves()) << "steps count again once the track is released";
  RunFrames(2);
  EXPECT_LT(FirstRowZ(spawner), z) << "the run goes on";
}

// The three keys are interchangeable, so the whole sequence runs once for each of them.
INSTANTIATE_TEST_SUITE_P(Keys, PauseKeyTest, ::testing::Values(KeyCode::ESCAPE, KeyCode::SPACE, KeyCode::RETURN));

TEST_F(PauseAndReviveTest, APauseKeyDuringTheCountdownAbandonsItAndResumingCountsDownAfresh) {
  for (bool endless : {true, false}) {
    SCOPED_TRACE(endless ? "resuming an endless run" : "the start of a race");
    ObjectSpawner& spawner = LoadRun(NORMAL_WORLD, endless);
    // A race is already in its countdown after loading. An endless run starts moving at once, so
    // it is paused and resumed to get one.
    if (endless) {
      PressKey(KeyCode::ESCAPE);
      PressKey(KeyCode::ESCAPE);
    }
    ASSERT_TRUE(Countdown().IsInState("_Countdown"));
    // Two of the three seconds pass, so a countdown that was merely stopped would have one second
    // left.
    RunFrames(static_cast<int>(2.0f / FRAME));  // "1" is about to show
    ASSERT_TRUE(spawner.gamePaused);
    // Pausing uses another key than the one that started the countdown, and resuming yet another,
    // so no key is tied to the one before it.
    PressKey(KeyCode::SPACE);
    EXPECT_TRUE(Rules().PauseScreenIsVisible());
    EXPECT_FALSE(Shown("_Countdown")) << "the countdown is abandoned";
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
    // Two seconds, longer than what was left of the countdown: had it lived on, it would have
    // released the track by now.
    RunFrames(120);
    EXPECT_TRUE(spawner.gamePaused);

    PressKey(KeyCode::RETURN);
    EXPECT_TRUE(Shown("_Countdown"));
    EXPECT_TRUE(Shown("_Count3")) << "from the start";
    // The full three seconds again and not the one that was left.
    EXPECT_NEAR(FramesUntilReleased(spawner) * FRAME, COUNTDOWN_SECONDS, 3 * FRAME);
  }
}

// A way of leaving the game and its opposite. Plain function pointers are enough because the
// lambdas given below capture nothing.
struct AppEventCase {
  const char* name;
  void (*leave)();
  void (*comeBack)();
};

// Found by googletest through the type's namespace, so a failure prints the case's name instead of
// the bytes of the struct.
void PrintTo(const AppEventCase& c, std::ostream* out) { *out << c.name; }

class AppEventTest : public PauseAndReviveTest, public ::testing::WithParamInterface<AppEventCase> {};

TEST_P(AppEventTest, LeavingTheGameOpensThePauseScreenAndWhileItIsOpenChangesNothing) {
  const AppEventCase& c = GetParam();
  ObjectSpawner& spawner = LoadRun(NO_WORLD, true);
  c.leave();
  RunFrames(1);
  EXPECT_TRUE(Rules().PauseScreenIsVisible());
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
  c.comeBack();
  RunFrames(1);
  EXPECT_TRUE(Rules().PauseScreenIsVisible()) << "coming back does not resume";
  // Leaving a second time, with the pause screen already open, would close it if the event toggled
  // the pause as the keys do.
  c.leave();
  RunFrames(1);
  c.comeBack();
  RunFrames(1);
  EXPECT_TRUE(Rules().PauseScreenIsVisible()) << "leaving again does not close it";
  EXPECT_FALSE(Shown("_Countdown"));
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
  EXPECT_FALSE(AnyStepMoves());

  // Only the player's own resume closes the screen, and it leads through the countdown like the
  // pause keys.
  Click("_ResumeButton");
  RunFrames(1);
  EXPECT_FALSE(Rules().PauseScreenIsVisible());
  EXPECT_TRUE(Shown("_Countdown"));
  EXPECT_TRUE(spawner.gamePaused);
}

// The last argument names the tests after their case. Googletest accepts just letters, digits and
// underscores there, so the case names have to keep to them.
INSTANTIATE_TEST_SUITE_P(
    Events, AppEventTest,
    ::testing::Values(AppEventCase{"Focus", [] { engine::Engine::SetFocus(false); }, [] { engine::Engine::SetFocus(true); }},
                      AppEventCase{"Background", [] { engine::Engine::SetBackground(true); },
                                   [] { engine::Engine::SetBackground(false); }}),
    [](const ::testing::TestParamInfo<AppEventCase>& info) { return std::string(info.param.name); });

TEST_F(PauseAndReviveTest, AWatchedVideoGivesExactlyFiveLivesAndTheNextEmptyingEndsTheRun) {
  ObjectSpawner& spawner = LoseTheOnlyLife();
  EXPECT_EQ(TextOf("_LivesText"), "x0");
  // The mode is set before the click because the click asks for the video at once; 0 makes it
  // ready without a wait.
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 0);
  Click("_ReviveYes");
  EXPECT_FALSE(Shown("_ReviveScreen"));
  EXPECT_TRUE(Rules().PauseScreenIsVisible()) << "the video plays over the pause screen";
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
  EXPECT_TRUE(Car().InputEnabled);
  RunFrames(60);
  EXPECT_EQ(ReviveEvents(), 0) << "not while the video plays";
  // The revive sets the lives and does not add to them: from this one life, adding would give 6
  // instead of 5.
  Rules().OnPointHit();  // a life taken meanwhile does not add to the revive
  WatchToTheEnd();

  EXPECT_EQ(Rules().GetLives(), 5);
  EXPECT_EQ(TextOf("_LivesText"), "x5");
  EXPECT_EQ(ReviveEvents(), 1);
  EXPECT_TRUE(Rules().PauseScreenIsVisible()) << "the player resumes by closing the pause screen";
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);

  PressKey(KeyCode::ESCAPE);
  // The key closed the pause screen and started the countdown; the hits below are to fall in a
  // released run.
  FramesUntilReleased(spawner);
  // Four hits leave one of the five lives, so no scene load may be pending yet. The fifth empties
  // them and requests the menus, which load in the next frame.
  for (int hit = 1; hit < 5; ++hit) Rules().OnObstacleHit();
  EXPECT_FALSE(SceneManager::IsLoadPending());
  Rules().OnObstacleHit();
  EXPECT_FALSE(Shown("_ReviveScreen")) << "the revive is offered once per run";
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), MENU_SCENE_INDEX);
  EXPECT_EQ(ReviveEvents(), 1);
}

TEST_F(PauseAndReviveTest, WhileTheVideoShowsKeysAndTouchesGoToTheVideoAndNotToTheRun) {
  ObjectSpawner& spawner = LoseTheOnlyLife();
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 0);
  Click("_ReviveYes");
  RunFrames(2);
  ASSERT_NE(engine::LocalAdvertisement::Get().GetOverlay(), nullptr);
  const int lane = Lane();
  // Three presses of the pause key and not two: an odd number that got through would leave the
  // pause screen closed, while an even number would cancel out and go unseen.
  for (KeyCode key : {KeyCode::ESCAPE, KeyCode::ESCAPE, KeyCode::ESCAPE, KeyCode::LEFT, KeyCode::BACKSPACE}) PressKey(key);
  Tap(LEFT_HALF);
  EXPECT_TRUE(Rules().PauseScreenIsVisible()) << "the pause screen under the video stays open";
  EXPECT_FALSE(Shown("_Countdown"));
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
  EXPECT_TRUE(spawner.gamePaused);
  EXPECT_EQ(Lane(), lane);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);
  EXPECT_EQ(Rules().GetLives(), 0);

  // Return presses the video's own control (Skip), which ends the run as a skipped video does.
  const std::string skip = engine::LocalAdvertisement::SKIP_BUTTON_NAME;
  // The control has to be selected for the return key to press it, so this is checked before the
  // key is used.
  ASSERT_NE(EventSystem::GetCurrent()->GetSelected(), nullptr);
  EXPECT_EQ(EventSystem::GetCurrent()->GetSelected()->GetSceneObject().GetName(), skip);
  PressKey(KeyCode::RETURN);
  RunFrames(2);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), MENU_SCENE_INDEX);
  EXPECT_EQ(ReviveEvents(), 0);
  // A key press after the video has gone lets the input state show that it no longer belongs to
  // the interface.
  PressKey(KeyCode::LEFT);
  EXPECT_FALSE(engine::InputState::Get().IsCapturedByInterface()) << "the game has its input back";
}

TEST_F(PauseAndReviveTest, AVideoThatEndsAfterItsRunEndedGivesAndRecordsNothing) {
  LoseTheOnlyLife();
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 0);
  Click("_ReviveYes");
  RunFrames(2);
  ASSERT_NE(engine::LocalAdvertisement::Get().GetOverlay(), nullptr);
  // Ends the run under the video, which belongs to no scene and goes on playing.
  Rules().EndRun();
  RunFrames(2);
  ASSERT_EQ(SceneManager::GetActiveSceneIndex(), MENU_SCENE_INDEX);
  // Another run is loaded before the video ends, so a late answer would find a live run to act on.
  // It starts with one life; a revive would show as five.
  LoadStillRun();
  ASSERT_NE(engine::LocalAdvertisement::Get().GetOverlay(), nullptr) << "the video plays on over the next scenes";
  WatchToTheEnd();
  EXPECT_EQ(Rules().GetLives(), 1) << "the next run is not revived";
  EXPECT_EQ(ReviveEvents(), 0);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX) << "nor ended";
  EXPECT_FALSE(RewardedAdvertisement::IsShowingAd());
}

// One way for the revive to fail: the button pressed and how the video then behaves. "Declined"
// has a video ready, so it is the answer alone that ends the run.
struct DenialCase {
  const char* name;
  const char* button;
  engine::AdMode mode;
};

void PrintTo(const DenialCase& c, std::ostream* out) { *out << c.name; }

class ReviveDeniedTest : public PauseAndReviveTest, public ::testing::WithParamInterface<DenialCase> {};

// One body serves all four outcomes. The loop allows 400 frames, about 6.7 seconds, which covers
// the longest of them, the 5 seconds of waiting for a video that never comes, and it stops as soon
// as the scene changes.
TEST_P(ReviveDeniedTest, TheRunEndsAndTheMenusLoadWithTimeRunning) {
  const DenialCase& c = GetParam();
  LoseTheOnlyLife();
  // Set to true beforehand so that the false expected at the end shows that ending the run cleared
  // it.
  RewardGiver::previousGameWasTrackGame = true;
  engine::LocalAdvertisement::Get().SetMode(c.mode, 0);
  Click(c.button);
  // A video that never becomes ready is given up after 5 seconds of real time.
  for (int frame = 0; frame < 400 && SceneManager::GetActiveSceneIndex() == RUN_SCENE_INDEX; ++frame) RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), MENU_SCENE_INDEX);
  // Accepting the video opens the pause screen, which stops time; the menus must not be left with
  // a scale of 0.
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
  EXPECT_EQ(ReviveEvents(), 0);
  EXPECT_FALSE(RewardGiver::previousGameWasTrackGame);
  EXPECT_FALSE(RewardedAdvertisement::IsShowingAd());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ReviveDeniedTest,
                         ::testing::Values(DenialCase{"Declined", "_ReviveNo", engine::AdMode::READY},
                                           DenialCase{"Skipped", "_ReviveYes", engine::AdMode::SKIP},
                                           DenialCase{"Failed", "_ReviveYes", engine::AdMode::FAIL},
                                           DenialCase{"NeverReady", "_ReviveYes", engine::AdMode::NEVER}),
                         [](const ::testing::TestParamInfo<DenialCase>& info) { return std::string(info.param.name); });

TEST_F(PauseAndReviveTest, AReviveAskedWhileAnotherVideoIsInProgressSaysWhyAndTheQuestionStays) {
  LoseTheOnlyLife();
  // A video that never becomes ready keeps the first request waiting, so the revive meets one that
  // is still in progress.
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::NEVER, 0);
  int earlierRequestDenied = 0;
  RewardedAdvertisement::Show([] {}, [&earlierRequestDenied] { ++earlierRequestDenied; });
  Click("_ReviveYes");
  RunFrames(1);
  EXPECT_TRUE(Shown("_Info Popup"));
  EXPECT_EQ(TextOf("_Info Text"), "Another video is still in progress. Try again once it has ended.");
  EXPECT_TRUE(Shown("_ReviveScreen")) << "the question waits for another answer";
  EXPECT_FALSE(Rules().PauseScreenIsVisible());
  // The message takes the selection, so its close button is what the keyboard acts on and not the
  // buttons under it.
  EXPECT_EQ(EventSystem::GetCurrent()->GetSelected(), Named("_InfoClose").GetComponent<Button>());
  // The back key closes the message, not the run's pause.
  PressKey(KeyCode::ESCAPE);
  EXPECT_FALSE(Shown("_Info Popup"));
  EXPECT_FALSE(Rules().PauseScreenIsVisible());
  EXPECT_TRUE(Shown("_ReviveScreen"));

  // Once the earlier request has been answered, the revive can be paid for.
  RunFrames(static_cast<int>(6.0f / FRAME));
  // The six seconds outlast the 5-second wait, so the first request has been denied, exactly once.
  // The refused revive must not have changed the lives.
  EXPECT_EQ(earlierRequestDenied, 1);
  EXPECT_EQ(Rules().GetLives(), 0);
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 0);
  Click("_ReviveYes");
  RunFrames(1);
  WatchToTheEnd();
  EXPECT_EQ(Rules().GetLives(), ReviveMenu::REVIVE_LIVES);
  EXPECT_EQ(ReviveEvents(), 1);
}

}  // namespace

namespace {

// The beat between the last hit and the question runs in game time, so pausing lengthens it.
// Resuming must let it finish and must not start a countdown, which would release the track under
// the question.
TEST_F(PauseAndReviveTest, PausingDuringTheBeatBeforeTheQuestionKeepsTheTrackHeldAndTheQuestionComes) {
  ObjectSpawner& spawner = LoadRun(NO_WORLD, true);
  Rules().OnObstacleHit();
  // Five frames fall inside the beat, before the question shows.
  RunFrames(5);
  ASSERT_FALSE(Shown("_ReviveScreen"));
  // Read during the beat and compared at the end, so it also covers the frames after resuming,
  // when time runs again.
  const float z = spawner.GetWave(0).GetWaveZPosition();
  PressKey(KeyCode::ESCAPE);
  ASSERT_TRUE(Rules().PauseScreenIsVisible());
  // Five seconds of frames at a time scale of 0 must not use up any of the beat.
  RunFrames(5 * 60);
  EXPECT_FALSE(Shown("_ReviveScreen")) << "the beat waits while time stands still";
  PressKey(KeyCode::ESCAPE);
  EXPECT_FALSE(Rules().PauseScreenIsVisible());
  EXPECT_FALSE(Shown("_Countdown")) << "no countdown before the question has been answered";
  RunFrames(5 * 60);  // the rest of the beat, and long after
  EXPECT_TRUE(Shown("_ReviveScreen"));
  EXPECT_FALSE(Shown("_Countdown"));
  EXPECT_TRUE(spawner.gamePaused) << "the countdown did not start the track under the question";
  EXPECT_FLOAT_EQ(spawner.GetWave(0).GetWaveZPosition(), z);
  EXPECT_FALSE(Car().InputEnabled);
}

TEST_F(PauseAndReviveTest, ThePauseScreenOpenUnderTheQuestionIsHiddenAndShowsAgainAfterIt) {
  LoseTheOnlyLife();
  // Losing focus opens the pause screen without a key, while the question is already on the
  // screen.
  engine::Engine::SetFocus(false);
  RunFrames(1);
  ASSERT_TRUE(Rules().PauseScreenIsVisible()) << "losing focus opens the pause screen";
  const RectTransform& resume = *Named("_ResumeButton").GetComponent<RectTransform>();
  // The screen counts as visible but takes no space, so it can neither cover the question nor
  // catch its touches.
  EXPECT_EQ(resume.GetScreenRect().width, 0.0f) << "drawn at no size under the question";
  std::vector<RaycastResult> hits;
  EventSystem::GetCurrent()->RaycastAll(Named("_ReviveYes").GetComponent<RectTransform>()->GetScreenRect().Center(), hits);
  ASSERT_FALSE(hits.empty());
  // The first hit is the topmost one. It may be a part of the button, such as its label, so the
  // button is looked up among the parents.
  EXPECT_EQ(hits.front().sceneObject->GetComponentInParent<Button>(), Named("_ReviveYes").GetComponent<Button>());
  engine::Engine::SetFocus(true);
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 0);
  Click("_ReviveYes");
  RunFrames(1);
  // Once the question is answered, the pause screen gets its size back; it is what the player
  // closes after the video.
  EXPECT_GT(resume.GetScreenRect().width, 0.0f) << "the pause screen shows again under the video";
}

TEST_F(PauseAndReviveTest, PausingAndResumingOverTheReviveScreenKeepsTheTrackHeld) {
  ObjectSpawner& spawner = LoseTheOnlyLife();
  ASSERT_TRUE(Shown("_ReviveScreen"));
  PressKey(KeyCode::ESCAPE);
  EXPECT_TRUE(Rules().PauseScreenIsVisible());
  PressKey(KeyCode::ESCAPE);
  // No countdown runs under the open question, and the rows stay where they are.
  const float z = spawner.GetWave(0).GetWaveZPosition();
  EXPECT_FALSE(Shown("_Countdown"));
  RunFrames(5 * 60);
  EXPECT_FALSE(Shown("_Countdown"));
  EXPECT_TRUE(Shown("_ReviveScreen"));
  EXPECT_TRUE(spawner.gamePaused);
  EXPECT_FALSE(Car().InputEnabled);
  EXPECT_FLOAT_EQ(spawner.GetWave(0).GetWaveZPosition(), z);
  // Answering it still works as usual.
  Click("_ReviveNo");
  // The click requests the menus and this frame loads them.
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), MENU_SCENE_INDEX);
}

}  // namespace
