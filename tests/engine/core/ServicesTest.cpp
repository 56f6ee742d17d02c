// The local services: rewarded videos shown over the game, game services with leaderboards in the
// data folder, analytics as JSON lines, and the config file.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/AnalyticsLog.h"
#include "engine/core/ConfigFile.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalAdvertisement.h"
#include "engine/core/LocalGameServices.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Advertisement.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Config.h"
#include "platform/EventSystem.h"
#include "platform/GameServices.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::AdMode;
using engine::LocalAdvertisement;
using engine::LocalGameServices;

namespace {

// A game screen under the services' overlays: a full-screen button that counts its clicks, and
// the scene's event system.
class ServicesTest : public EngineTest {
 protected:
  // The full-screen button sits on a canvas with sorting order 10, which the overlays must exceed.
  // Any touch an overlay lets through ends in gameClicks, so a zero there proves that the overlay
  // held it back. The closing frame makes the screen live before a test taps it.
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject::Create("EventSystem").AddComponent<EventSystem>();
    SceneObject& screen = SceneObject::Create("GameScreen");
    screen.AddComponent<RectTransform>();
    screen.AddComponent<Canvas>().sortingOrder = 10;
    SceneObject& button = SceneObject::Create("GameButton", &screen.GetTransform());
    button.AddComponent<RectTransform>().Stretch();
    button.AddComponent<Image>();
    button.AddComponent<Button>().onClick.AddListener([this] { ++gameClicks; });
    screen.SetLayerRecursively(UI_LAYER);
    RunFrames(1);
  }

  // A finger lands on the middle of the object's rectangle and lifts a frame later.
  void Tap(const SceneObject& object) {
    // The fatal check leaves only this helper, not the calling test; a test that taps an object
    // without a rectangle goes on and fails, but no touch is sent.
    const RectTransform* rect = object.GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << object.GetName();
    TapAt(rect->GetScreenRect().Center());
  }
  void TapAt(Vec2 position) {
    // Press and release are queued in separate frames at the same point, so one tap costs two
    // frames. Tests that count video time have to include them.
    engine::Engine::QueueTouch(0, TouchPhase::BEGAN, position);
    RunFrames(1);
    engine::Engine::QueueTouch(0, TouchPhase::ENDED, position);
    RunFrames(1);
  }

  // Looks at direct children only, and also finds inactive ones, which SceneObject::Find does not;
  // the close button is fetched this way while still hidden. It returns a reference, so a missing
  // name throws and fails the test.
  static SceneObject& Child(const SceneObject& root, const std::string& name) {
    for (Transform* child : root.GetTransform().GetChildren()) {
      if (child->GetName() == name) return child->GetSceneObject();
    }
    throw std::logic_error("no child named " + name + " under " + root.GetName());
  }

  static int CountRoots(const std::string& name) {
    const auto& roots = engine::SceneRegistry::Get().GetRoots();
    return static_cast<int>(std::count_if(roots.begin(), roots.end(), [&](SceneObject* root) {
      // A destroyed object stays among the roots until its frame ends, so those already marked are
      // left out and a replaced overlay is not counted twice.
      return root->GetName() == name && !root->IsMarkedForDestroy();
    }));
  }

  static std::vector<std::string> LinesOf(const std::string& module) {
    std::vector<std::string> lines;
    for (const std::string& line : engine::Engine::TakeLogLines()) {
      // rfind with position 0 is a prefix test: it matches only at the start of the line. Lines of
      // other modules are taken from the log as well and dropped.
      if (line.rfind(module + ": ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  // A new engine on the same data folder: what was in memory is gone, what was written to files is
  // read again.
  void Restart() {
    engine::Engine::Shutdown();
    StartEngine();
  }

  std::string DataFile(const char* name) const { return (fs::path(dataDir) / name).string(); }

  int gameClicks = 0;
};

// ---- Rewarded videos ----

class AdsTest : public ServicesTest {
 protected:
  void ShowVideo() {
    // Results are collected in a vector, so tests can tell "not yet" from "once" and from "twice",
    // which a single value could not show.
    Advertisement::Show("rewardedVideo", ShowOptions{[this](ShowResult result) { results.push_back(result); }});
  }
  std::vector<ShowResult> results;
};

TEST_F(AdsTest, InitializeKeepsTheFirstGameId) {
  EXPECT_TRUE(Advertisement::IsSupported());
  EXPECT_FALSE(Advertisement::IsInitialized());
  Advertisement::Initialize("swerve-android", false);
  EXPECT_TRUE(Advertisement::IsInitialized());
  EXPECT_EQ(Advertisement::GetGameId(), "swerve-android");
  // Drops what the first Initialize logged, so the one line counted below belongs to the second
  // call, which changes neither the game id nor the test mode.
  engine::Engine::TakeLogLines();

  Advertisement::Initialize("swerve-ios", true);
  EXPECT_EQ(Advertisement::GetGameId(), "swerve-android");
  EXPECT_FALSE(LocalAdvertisement::Get().IsTestMode());
  EXPECT_EQ(LinesOf("Ads").size(), 1u);

  // Initialization belongs to one run of the engine, so after a restart the game has to initialize
  // again.
  Restart();
  EXPECT_FALSE(Advertisement::IsInitialized());
}

struct ReadinessCase {
  const char* name;
  AdMode mode;
  bool readyAfterDelay;
};

class AdReadinessTest : public AdsTest, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(AdReadinessTest, FollowsTheModeAfterTheDelayOfRealTime) {
  // A paused game (time scale 0, as under the revive screen) still waits in real time.
  Time::SetTimeScale(0.0f);
  LocalAdvertisement::Get().SetMode(GetParam().mode, 1.0);
  EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
  RunFrames(50);  // 0.83 s
  EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
  RunFrames(20);  // 1.17 s
  EXPECT_EQ(Advertisement::IsReady("rewardedVideo"), GetParam().readyAfterDelay);
  // Ten more seconds: a video that is ready does not expire meanwhile, and one in NEVER mode does
  // not turn ready late.
  RunFrames(600);
  EXPECT_EQ(Advertisement::IsReady("rewardedVideo"), GetParam().readyAfterDelay);
}

// Fail counts as ready because that mode shows only in the result of Show, not in IsReady. The
// case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, AdReadinessTest,
                         ::testing::Values(ReadinessCase{"Ready", AdMode::READY, true}, ReadinessCase{"Skip", AdMode::SKIP, true},
                                           ReadinessCase{"Fail", AdMode::FAIL, true},
                                           ReadinessCase{"Never", AdMode::NEVER, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AVideoWatchedToTheEndAndClosedFinishes) {
  // The video must run on real time, since the game is paused while it plays; on scaled time the
  // countdown would stand still.
  Time::SetTimeScale(0.0f);
  ShowVideo();
  EXPECT_TRUE(results.empty());  // never within Show
  EXPECT_TRUE(LocalAdvertisement::Get().IsShowing());
  RunFrames(1);

  SceneObject* overlay = SceneObject::Find(LocalAdvertisement::OVERLAY_NAME);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay, LocalAdvertisement::Get().GetOverlay());
  EXPECT_TRUE(overlay->SurvivesSceneLoads());
  EXPECT_EQ(overlay->GetLayer(), UI_LAYER);
  // The overlay has to sort above the game's canvas at 10, be fully opaque and cover the whole
  // 1280 by 720 screen, or the game would show through or take touches.
  EXPECT_GT(overlay->GetComponent<Canvas>()->sortingOrder, 10);
  const Image* background = overlay->GetComponentInChildren<Image>();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetColor().a, 1.0f);
  EXPECT_EQ(background->GetSceneObject().GetComponent<RectTransform>()->GetScreenRect(), (Rect{0, 0, 1280, 720}));
  const Text& countdown = *Child(*overlay, LocalAdvertisement::COUNTDOWN_NAME).GetComponent<Text>();
  EXPECT_EQ(countdown.GetText(), "Reward in 5");
  SceneObject& skip = Child(*overlay, LocalAdvertisement::SKIP_BUTTON_NAME);
  SceneObject& close = Child(*overlay, LocalAdvertisement::CLOSE_BUTTON_NAME);
  EXPECT_TRUE(skip.IsActiveInHierarchy());
  EXPECT_FALSE(close.IsActiveInHierarchy());

  RunFrames(120);  // 2.02 s watched
  // With 121 frames watched, 2.98 seconds are left and the text says 3; after the first frame 4.98
  // were left and it said 5. The fraction is not cut off.
  EXPECT_EQ(countdown.GetText(), "Reward in 3");
  TapAt({640, 360});  // the game under the video gets nothing
  EXPECT_EQ(gameClicks, 0);

  // Adds up to 1 + 120 + 2 + 180 = 303 frames, the 2 being the tap. That is just past five
  // seconds, when skip gives way to close; the reward is still not reported until the player
  // closes the video.
  RunFrames(180);  // 5.05 s
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(skip.IsActiveInHierarchy());
  ASSERT_TRUE(close.IsActiveInHierarchy());
  Tap(close);

  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::FINISHED});
  EXPECT_FALSE(LocalAdvertisement::Get().IsShowing());
  EXPECT_EQ(SceneObject::Find(LocalAdvertisement::OVERLAY_NAME), nullptr);
  EXPECT_EQ(LocalAdvertisement::Get().GetOverlay(), nullptr);
  // The tap on close must not fall through to the button beneath as the overlay goes away.
  EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdsTest, TheVideoShowsTheGamesPictureWithAProgressBarOnWideAndUprightScreens) {
  int built = 0;
  SceneObject* reel = nullptr;
  // The builder is kept beyond this test and captures its locals by reference, which is why it is
  // set back to null at the end.
  LocalAdvertisement::SetPictureBuilder([&](Transform& picture) {
    ++built;
    reel = &SceneObject::Create("Reel", &picture);
  });
  for (const Vec2 screen : {Vec2{1280, 720}, Vec2{480, 854}}) {
    engine::Engine::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y), 96);
    ShowVideo();
    RunFrames(1);
    SceneObject& overlay = *LocalAdvertisement::Get().GetOverlay();
    const Rect picture = Child(overlay, LocalAdvertisement::PICTURE_NAME).GetComponent<RectTransform>()->GetScreenRect();
    // The picture keeps 16:9 on both screens and has to fit inside each. On the upright 480 by 854
    // screen that means it can be at most 480 wide and so about 270 high.
    EXPECT_NEAR(picture.width / picture.height, 16.0f / 9.0f, 0.01f);
    EXPECT_GE(picture.x, 0.0f);
    EXPECT_LE(picture.x + picture.width, screen.x);
    EXPECT_LE(picture.y + picture.height, screen.y);
    const Rect skip = Child(overlay, LocalAdvertisement::SKIP_BUTTON_NAME).GetComponent<RectTransform>()->GetScreenRect();
    // Screen y grows downwards, so "above" means that the lower edge of the skip control is at or
    // before the top of the picture.
    EXPECT_LE(skip.y + skip.height, picture.y) << "the skip control sits above the picture";
    const Rect bar = Child(overlay, LocalAdvertisement::PROGRESS_NAME).GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(bar.y, picture.y + picture.height, 1.0f) << "the progress bar runs under the picture";
    const Image& progress = *Child(Child(overlay, LocalAdvertisement::PROGRESS_NAME), "_VideoProgressFill").GetComponent<Image>();
    EXPECT_NEAR(progress.GetFillAmount(), 0.0f, 0.01f);
    // 151 frames are 2.52 of 5 seconds, a fill of about 0.503 and within the tolerance. After the
    // first frame it is about 0.003.
    RunFrames(150);  // 2.5 of 5 seconds
    EXPECT_NEAR(progress.GetFillAmount(), 0.5f, 0.02f);
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(&reel->GetTransform().GetParent()->GetSceneObject(), &Child(overlay, LocalAdvertisement::PICTURE_NAME));
    // Ends this video before the next round; a Show during a running video would fail and the
    // builder would not be called a second time.
    Tap(Child(overlay, LocalAdvertisement::SKIP_BUTTON_NAME));
    RunFrames(1);
  }
  EXPECT_EQ(built, 2) << "every video fills its picture";
  LocalAdvertisement::SetPictureBuilder(nullptr);
}

TEST_F(AdsTest, SkippingTheVideoReportsItSkipped) {
  ShowVideo();
  RunFrames(60);
  Tap(*SceneObject::Find(LocalAdvertisement::SKIP_BUTTON_NAME));
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::SKIPPED});
  EXPECT_EQ(SceneObject::Find(LocalAdvertisement::OVERLAY_NAME), nullptr);
  EXPECT_EQ(gameClicks, 0);
  // Ten seconds take the clock well past the video's full length, so a timer that outlived the
  // skip would report a second result here.
  RunFrames(600);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdsTest, TheEndCardClosesByItselfAsFinished) {
  ShowVideo();
  const int framesToReward = static_cast<int>(LocalAdvertisement::VIDEO_SECONDS * 60);
  const int framesOfEndCard = static_cast<int>(LocalAdvertisement::END_CARD_SECONDS * 60);
  // Nobody taps in this test. It stops ten frames short of the end card's close, then steps to ten
  // frames past it, which leaves slack for rounding while still pinning the moment.
  RunFrames(framesToReward + framesOfEndCard - 10);
  EXPECT_TRUE(results.empty());
  RunFrames(20);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::FINISHED});
  EXPECT_EQ(SceneObject::Find(LocalAdvertisement::OVERLAY_NAME), nullptr);
}

TEST_F(AdsTest, TheVideoStaysOverANewlyLoadedScene) {
  SceneManager::RegisterScene(3, [] { SceneObject::Create("OtherScene"); });
  ShowVideo();
  RunFrames(1);
  SceneManager::LoadScene(3);
  RunFrames(1);
  ASSERT_NE(SceneObject::Find("OtherScene"), nullptr);
  // Scene loads remove ordinary objects, so the overlay must be marked to survive them; otherwise
  // the video would vanish and its callback would be left waiting.
  EXPECT_NE(SceneObject::Find(LocalAdvertisement::OVERLAY_NAME), nullptr);
  EXPECT_TRUE(LocalAdvertisement::Get().IsShowing());
}

struct ImmediateCase {
  const char* name;
  AdMode mode;
  ShowResult result;
};

class AdImmediateResultTest : public AdsTest, public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(AdImmediateResultTest, ReportsOnTheNextFrameWithoutShowingAnything) {
  // The delay of 0 makes the mode apply at once, so the result depends on the mode alone and not
  // on readiness.
  LocalAdvertisement::Get().SetMode(GetParam().mode, 0.0);
  ShowVideo();
  // Even a result known at once waits for the next frame, so a caller can finish its own work
  // after Show before the callback runs.
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(LocalAdvertisement::Get().IsShowing());
  RunFrames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{GetParam().result});
  EXPECT_EQ(SceneObject::Find(LocalAdvertisement::OVERLAY_NAME), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdImmediateResultTest,
                         ::testing::Values(ImmediateCase{"Skip", AdMode::SKIP, ShowResult::SKIPPED},
                                           ImmediateCase{"Fail", AdMode::FAIL, ShowResult::FAILED},
                                           ImmediateCase{"Never", AdMode::NEVER, ShowResult::FAILED}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AVideoThatIsNotReadyYetFails) {
  // The delay is ten seconds and Show comes straight away: it reports a failure instead of waiting
  // for the video to become ready.
  LocalAdvertisement::Get().SetMode(AdMode::READY, 10.0);
  ShowVideo();
  RunFrames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::FAILED});
  EXPECT_FALSE(LocalAdvertisement::Get().IsShowing());
}

TEST_F(AdsTest, ASecondShowDuringAVideoFailsAndLeavesTheFirstPlaying) {
  ShowVideo();
  RunFrames(30);
  std::vector<ShowResult> second;
  // The second request has its own vector, so the test sees which callback got the failure and
  // that the first one got nothing.
  Advertisement::Show("rewardedVideo", ShowOptions{[&](ShowResult result) { second.push_back(result); }});
  EXPECT_TRUE(second.empty());
  RunFrames(1);
  EXPECT_EQ(second, std::vector<ShowResult>{ShowResult::FAILED});
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(LocalAdvertisement::Get().IsShowing());
  EXPECT_EQ(CountRoots(LocalAdvertisement::OVERLAY_NAME), 1);
  Tap(*SceneObject::Find(LocalAdvertisement::SKIP_BUTTON_NAME));
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::SKIPPED});
}

TEST_F(AdsTest, AResultCallbackCanAskForTheNextVideo) {
  LocalAdvertisement::Get().SetMode(AdMode::FAIL, 0.0);
  std::vector<long> frames;
  // The callback changes the mode and calls Show while results are being delivered, so delivery
  // has to cope with a new request arriving in the middle. The new video starts at once, and the
  // callback itself must have run just once.
  Advertisement::Show("rewardedVideo", ShowOptions{[&](ShowResult) {
                        frames.push_back(Time::FrameCount());
                        LocalAdvertisement::Get().SetMode(AdMode::READY, 0.0);
                        ShowVideo();
                      }});
  RunFrames(1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(LocalAdvertisement::Get().IsShowing());
  RunFrames(1);
  EXPECT_NE(SceneObject::Find(LocalAdvertisement::OVERLAY_NAME), nullptr);
  EXPECT_TRUE(results.empty());
}

// ---- Game services ----

class GameServicesTest : public ServicesTest {
 protected:
  void SignIn() {
    // Signing in works without a callback too. The outcome takes a frame to arrive, hence the
    // frame before the check.
    GameServices::Authenticate(nullptr);
    RunFrames(1);
    ASSERT_TRUE(GameServices::IsAuthenticated());
  }
  // Reports and returns the outcome the callback got a frame later.
  bool Report(long long score, const std::string& board) {
    // The vector counts the calls as well as holding the answer: none before the frame, exactly
    // one after it. If none came, the helper returns false instead of reading an empty vector; a
    // fatal check is not possible in a function that returns a value.
    std::vector<bool> outcome;
    GameServices::ReportScore(score, board, [&](bool success) { outcome.push_back(success); });
    EXPECT_TRUE(outcome.empty());
    RunFrames(1);
    EXPECT_EQ(outcome.size(), 1u);
    return !outcome.empty() && outcome[0];
  }
  Json ReadBoardsFile() const {
    std::ifstream file(DataFile(LocalGameServices::FILE_NAME));
    // The last argument turns exceptions off, so a missing or broken file gives a discarded value
    // and the comparison in the test fails instead of the parse throwing.
    return Json::parse(file, nullptr, false);
  }
  static std::vector<std::string> ShownRows() {
    std::vector<std::string> rows;
    SceneObject* list = SceneObject::Find(LocalGameServices::ROWS_NAME);
    // No list means that no leaderboard screen is up, which reads as no rows. An open screen
    // without scores has one row instead, the one that says so.
    if (!list) return rows;
    std::vector<Text*> texts;
    list->GetComponentsInChildren<Text>(texts);
    for (const Text* text : texts) rows.push_back(text->GetText());
    return rows;
  }
};

class SignInTest : public GameServicesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SignInTest, TheOutcomeArrivesOnTheNextFrame) {
  const bool succeeds = GetParam();
  GameServices::Activate();
  EXPECT_TRUE(GameServices::IsActivated());
  // The first flag decides sign-ins, the second score reports, so each can be made to fail on its
  // own.
  LocalGameServices::Get().SetOutcomes(succeeds, true);
  std::vector<bool> outcome;
  GameServices::Authenticate([&](bool success) { outcome.push_back(success); });
  EXPECT_TRUE(outcome.empty());
  EXPECT_FALSE(GameServices::IsAuthenticated());
  RunFrames(1);
  EXPECT_EQ(outcome, std::vector<bool>{succeeds});
  EXPECT_EQ(GameServices::IsAuthenticated(), succeeds);
  // Signing out takes effect at once, unlike signing in, which waits a frame.
  GameServices::SignOut();
  EXPECT_FALSE(GameServices::IsAuthenticated());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SignInTest, ::testing::Bool());

// The scores a board keeps, best first, each "score@date" with "*" after the newest.
std::vector<std::string> Kept(const std::string& board) {
  std::vector<std::string> kept;
  for (const LeaderboardScore& entry : LocalGameServices::Get().GetBoard(board).scores) {
    kept.push_back(std::to_string(entry.score) + "@" + entry.date + (entry.newest ? "*" : ""));
  }
  return kept;
}

TEST_F(GameServicesTest, EachBoardKeepsItsTenBestScoresWithTheirDaysAndMarksTheLatestAcrossRestarts) {
  SignIn();
  const std::string today = LocalGameServices::Today();
  ASSERT_EQ(today.size(), 10u) << today;
  const auto on = [&today](long long score) { return std::to_string(score) + "@" + today; };
  // Reported out of order so that the board has to sort. The last one is 20, which is why the mark
  // sits in ninth place and not at the top.
  for (long long score : {50, 120, 80, 10, 90, 30, 70, 60, 40, 20}) EXPECT_TRUE(Report(score, "the-ropes-hiscores"));
  EXPECT_TRUE(Report(300, "treehopper-hiscores"));
  EXPECT_EQ(Kept("the-ropes-hiscores"), (std::vector<std::string>{on(120), on(90), on(80), on(70), on(60), on(50), on(40), on(30),
                                                                  on(20) + "*", on(10)}));
  // An eleventh score pushes the lowest off; one tied with a kept score ranks after it.
  EXPECT_TRUE(Report(90, "the-ropes-hiscores"));
  // The new 90 carries the mark and stands behind the older 90, and 10 has dropped off the end.
  // The mark has also left 20, so a board has at most one.
  EXPECT_EQ(Kept("the-ropes-hiscores"), (std::vector<std::string>{on(120), on(90), on(90) + "*", on(80), on(70), on(60), on(50),
                                                                  on(40), on(30), on(20)}));
  // A score below the ten best is reported but not kept, and nothing is marked as the latest.
  EXPECT_TRUE(Report(5, "the-ropes-hiscores"));
  EXPECT_EQ(Kept("the-ropes-hiscores").size(), 10u);
  EXPECT_EQ(Kept("the-ropes-hiscores").back(), on(20));
  // The report of 5 took the mark away from the 90 although it was not kept itself: the mark means
  // the latest report, not the latest kept score.
  for (const std::string& kept : Kept("the-ropes-hiscores")) EXPECT_EQ(kept.find('*'), std::string::npos) << kept;
  EXPECT_EQ(Kept("treehopper-hiscores"), std::vector<std::string>{on(300) + "*"}) << "each board marks its own latest";

  const Json file = ReadBoardsFile();
  EXPECT_EQ(file["treehopper-hiscores"], (Json{{"scores", {{{"score", 300}, {"date", today}, {"newest", true}}}}}));
  EXPECT_EQ(file["the-ropes-hiscores"]["scores"].size(), 10u);
  // No temporary file may be left beside the boards file after saving.
  EXPECT_FALSE(fs::exists(DataFile(LocalGameServices::FILE_NAME) + std::string(".tmp")));

  // Comparing the whole list covers order, dates and the mark, all of which have to come back from
  // the file. Being signed in does not.
  const std::vector<std::string> before = Kept("the-ropes-hiscores");
  Restart();
  EXPECT_FALSE(GameServices::IsAuthenticated());
  EXPECT_EQ(Kept("the-ropes-hiscores"), before);
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("the-ropes-hiscores"), 120);
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("treehopper-hiscores"), 300);
  // A board nobody has reported to has no best score, which is not the same as a best score of 0.
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("none"), std::nullopt);
}

TEST_F(GameServicesTest, AFileOfOneBestScorePerBoardReadsAsThatUndatedScoreAndBrokenEntriesAreSkipped) {
  engine::Engine::Shutdown();
  // Written while the engine is down, as the boards are read at the start. The stream is a
  // temporary, so it is closed and flushed at the end of this statement. The contents mix a bare
  // number, a list with two usable entries out of four, and a board that is a text.
  std::ofstream(DataFile(LocalGameServices::FILE_NAME))
      << R"({"the-ropes-hiscores": 150, "treehopper-hiscores": {"scores": [{"score": 7}, {"score": "x"}, 3, {"score": 9, "date": "2024-02-29"}]},)"
      << R"( "other": "text"})";
  StartEngine();
  EXPECT_EQ(Kept("the-ropes-hiscores"), std::vector<std::string>{"150@"});
  // The file lists 7 before 9, so reading sorts too. The missing date leaves nothing after the
  // "@", and neither entry is marked as newest.
  EXPECT_EQ(Kept("treehopper-hiscores"), (std::vector<std::string>{"9@2024-02-29", "7@"}));
  EXPECT_TRUE(Kept("other").empty());
}

TEST_F(GameServicesTest, AReportFailsWhenSignedOutOrRefused) {
  EXPECT_FALSE(Report(500, "the-ropes-hiscores"));
  // A report made while signed out must not even create the file.
  EXPECT_FALSE(fs::exists(DataFile(LocalGameServices::FILE_NAME)));

  SignIn();
  LocalGameServices::Get().SetOutcomes(true, false);
  EXPECT_FALSE(Report(500, "the-ropes-hiscores"));
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("the-ropes-hiscores"), std::nullopt);

  LocalGameServices::Get().SetOutcomes(true, true);
  // The same score is accepted now, so the refusal before it left nothing behind.
  EXPECT_TRUE(Report(500, "the-ropes-hiscores"));
}

TEST_F(GameServicesTest, AnUnreadableLeaderboardFileStartsEmptyWithALogLine) {
  engine::Engine::Shutdown();
  // The closing brace is missing, so the whole file is unreadable, including the score a reader
  // might still make out; the board starts empty.
  std::ofstream(DataFile(LocalGameServices::FILE_NAME)) << "{\"the-ropes-hiscores\": 1";
  StartEngine();
  EXPECT_EQ(LinesOf("GameServices").size(), 1u);
  EXPECT_EQ(LocalGameServices::Get().GetBestScore("the-ropes-hiscores"), std::nullopt);
  SignIn();
  EXPECT_TRUE(Report(42, "the-ropes-hiscores"));
  EXPECT_EQ(Kept("the-ropes-hiscores"), std::vector<std::string>{"42@" + LocalGameServices::Today() + "*"});
  // The next accepted report replaces the broken file with one that parses again.
  EXPECT_EQ(ReadBoardsFile()["the-ropes-hiscores"]["scores"].size(), 1u);
}

TEST_F(GameServicesTest, TheLeaderboardScreenShowsTheKeptScoresOverTheGame) {
  SignIn();
  Report(150, "the-ropes-hiscores");
  Report(300, "treehopper-hiscores");

  GameServices::ShowLeaderboardUI("the-ropes-hiscores");
  RunFrames(1);
  SceneObject* screen = SceneObject::Find(LocalGameServices::OVERLAY_NAME);
  ASSERT_NE(screen, nullptr);
  EXPECT_GT(screen->GetComponent<Canvas>()->sortingOrder, 10);
  // A video can be shown over the leaderboard, so the screen sorts between the game and the video
  // overlay.
  EXPECT_LT(screen->GetComponent<Canvas>()->sortingOrder, LocalAdvertisement::OVERLAY_SORTING_ORDER);
  std::vector<std::string> rows = ShownRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("the-ropes-hiscores"), std::string::npos);
  EXPECT_NE(rows[0].find("150"), std::string::npos);

  GameServices::ShowLeaderboardUI();
  RunFrames(1);
  // Asking again replaces the open screen instead of laying a second one over it, which one tap on
  // close would not remove. Without a board name, both boards are listed.
  EXPECT_EQ(CountRoots(LocalGameServices::OVERLAY_NAME), 1);
  rows = ShownRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[1].find("300"), std::string::npos);

  TapAt({640, 600});
  EXPECT_EQ(gameClicks, 0);
  Tap(*SceneObject::Find(LocalGameServices::CLOSE_BUTTON_NAME));
  EXPECT_EQ(SceneObject::Find(LocalGameServices::OVERLAY_NAME), nullptr);
  EXPECT_EQ(gameClicks, 0);
  // The same point as before, now with the screen closed. It reaches the game, which proves that
  // the earlier tap was held back by the screen and did not merely miss the button.
  TapAt({640, 600});
  EXPECT_EQ(gameClicks, 1);
}

TEST_F(GameServicesTest, ABoardWithoutScoresSaysSo) {
  GameServices::ShowLeaderboardUI();
  RunFrames(1);
  EXPECT_EQ(ShownRows(), std::vector<std::string>{"No scores yet"});
}

// ---- Analytics ----

TEST_F(ServicesTest, AnalyticsEventsAreKeptAndAppendedAsJsonLines) {
  RunFrames(30);
  Analytics::CustomEvent("BuyCar", Json{{"CarId", 7}});
  // Read in the same frame as the event, so the times can be compared exactly. The frames before
  // it keep the time from being zero and apart from that of the second event.
  const double boughtAt = Time::RealtimeSinceStartup();
  RunFrames(30);
  Analytics::CustomEvent("Revive");
  const double revivedAt = Time::RealtimeSinceStartup();

  const Json expected[] = {
      {{"event", "BuyCar"}, {"payload", {{"CarId", 7}}}, {"time", boughtAt}},
      {{"event", "Revive"}, {"payload", Json::object()}, {"time", revivedAt}},
  };
  EXPECT_EQ(engine::AnalyticsLog::Get().GetEvents(), std::vector<Json>(std::begin(expected), std::end(expected)));

  // A new run starts with no events in memory but must append to the file: two lines from before
  // and one from now make three.
  Restart();
  EXPECT_TRUE(engine::AnalyticsLog::Get().GetEvents().empty());
  Analytics::CustomEvent("BuyWorld", Json{{"WorldId", 3}});

  std::ifstream file(DataFile(engine::AnalyticsLog::FILE_NAME));
  std::vector<Json> lines;
  // One document per line: each line is parsed alone, and a line that is no JSON throws and fails
  // the test.
  for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], expected[0]);
  EXPECT_EQ(lines[1], expected[1]);
  EXPECT_EQ(lines[2]["event"], "BuyWorld");
  EXPECT_EQ(lines[2]["payload"], (Json{{"WorldId", 3}}));
}

TEST_F(ServicesTest, AnAnalyticsPayloadMustBeAnObject) {
  EXPECT_THROW(Analytics::CustomEvent("Revive", Json::array({1, 2})), std::invalid_argument);
  // The refusal comes before anything is stored, so a bad payload leaves no trace among the
  // events.
  EXPECT_TRUE(engine::AnalyticsLog::Get().GetEvents().empty());
}

// ---- Config ----

TEST_F(ServicesTest, ConfigValuesComeFromTheGamesConfigFile) {
  std::ifstream file(std::string(SWERVE_ASSET_DIR) + "/config.json");
  // The expected values are read from the same file, so editing the config does not break this
  // test.
  const Json config = Json::parse(file);
  EXPECT_EQ(Config::GetString("advertising.gameIdOther"), config["advertising"]["gameIdOther"].get<std::string>());
  EXPECT_EQ(Config::GetString("leaderboards.theRopes"), config["leaderboards"]["theRopes"].get<std::string>());
  EXPECT_EQ(Config::GetFloat("sound.volume"), config["sound"]["volume"].get<float>());
  // The fallback is the opposite of the file's value, so a lookup that fell back would give the
  // wrong answer and be noticed.
  EXPECT_EQ(Config::GetBool("sound.mute", !config["sound"]["mute"].get<bool>()), config["sound"]["mute"].get<bool>());
}

TEST_F(ServicesTest, AMissingOrMistypedConfigValueGivesTheFallback) {
  // Covers a missing last key, a path that stops at an object, one that goes on below a text, and
  // empty parts at the start, in the middle and at the end.
  for (const char* path : {"advertising.nothing", "advertising", "advertising.gameIdOther.deeper", "", ".", "sound..volume",
                           "sound.volume.", "nothing.at.all"}) {
    EXPECT_EQ(Config::GetString(path, "fallback"), "fallback") << path;
  }
  EXPECT_EQ(Config::GetFloat("advertising.gameIdOther", -2.0f), -2.0f);
  // Types are not converted: a number is no flag, a flag is no text and a text is no number, and
  // each gives the fallback.
  EXPECT_EQ(Config::GetBool("sound.volume", true), true);
  EXPECT_EQ(Config::GetString("sound.mute", "fallback"), "fallback");
}

// A config file as it can be found damaged: its contents, or something else in its place.
struct BrokenConfig {
  const char* name;
  const char* contents;  // nullptr: no file
  fs::file_type kind = fs::file_type::regular;
};

class BrokenConfigTest : public ServicesTest, public ::testing::WithParamInterface<BrokenConfig> {};

TEST_P(BrokenConfigTest, LogsOnceAndLeavesEveryValueAtItsDefault) {
  const std::string path = DataFile("config.json");
  // Creating the inner folder makes one at the config path itself, and not an empty one.
  if (GetParam().kind == fs::file_type::directory) fs::create_directories(path + "/inside");
  // Opening a named pipe to read normally blocks until someone writes to it, so Load has to
  // recognise the pipe; otherwise this test would hang instead of failing.
  if (GetParam().kind == fs::file_type::fifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  }
  if (GetParam().contents) std::ofstream(path) << GetParam().contents;
  engine::Engine::TakeLogLines();
  engine::ConfigFile::Get().Load(path);
  const std::vector<std::string> lines = LinesOf("Config");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("every value takes its default"), std::string::npos) << lines[0];
  // The values the game ships with, not nothing: the rewarded videos still have their game id.
  EXPECT_EQ(Config::GetString("advertising.gameIdOther", "fallback"), "swerve-android");
  // Two levels of default: a value the game knows takes its built-in default even though the
  // caller passed 0.25, while an unknown path gives the caller's fallback.
  EXPECT_EQ(Config::GetFloat("sound.volume", 0.25f), 0.8f);
  EXPECT_EQ(Config::GetString("advertising.nothing", "fallback"), "fallback") << "a value the game does not know";
}

// 1e400 is well-formed JSON but beyond the largest double, about 1.8e308, so here the whole file
// is refused and not just the one value.
INSTANTIATE_TEST_SUITE_P(Files, BrokenConfigTest,
                         ::testing::Values(BrokenConfig{"Missing", nullptr}, BrokenConfig{"Malformed", "{\"sound\": {\"volume\": 0.8"},
                                           BrokenConfig{"NotAnObject", "[1, 2, 3]"},
                                           BrokenConfig{"ANumberBeyondADouble", "{\"sound\": {\"volume\": 1e400}}"},
                                           BrokenConfig{"AFolder", nullptr, fs::file_type::directory},
                                           BrokenConfig{"APipe", nullptr, fs::file_type::fifo}),
                         [](const auto& info) { return std::string(info.param.name); });

// One value of the config file held wrong, and the one line that names it.
struct WrongValue {
  const char* name;
  // A patch laid over the shipped config, not a whole file.
  const char* contents;
  const char* line;  // after "Config: "
};

class WrongConfigValueTest : public ServicesTest, public ::testing::WithParamInterface<WrongValue> {};

TEST_P(WrongConfigValueTest, IsNamedInOneLineWithTheDefaultUsedAndTheRestIsRead) {
  const std::string path = DataFile("config.json");
  Json config = Json::parse(std::ifstream(std::string(SWERVE_ASSET_DIR) + "/config.json"));
  // A host that differs from the shipped one, so reading it back proves that one wrong value does
  // not make Load throw away the rest of the file.
  config["storePage"]["host"] = "other.example";
  const Json wrong = Json::parse(GetParam().contents);
  // In a merge patch null removes the key, which is how the case of the missing value is made;
  // other values replace what was there.
  config.merge_patch(wrong);
  std::ofstream(path) << config.dump();
  engine::Engine::TakeLogLines();
  engine::ConfigFile::Get().Load(path);
  std::string expected = std::string("Config: ") + GetParam().line;
  // The path is known only at run time, so the table holds PATH in its place. Each line must
  // contain it, as replace throws when find comes back with nothing.
  expected.replace(expected.find("PATH"), 4, path);
  EXPECT_EQ(LinesOf("Config"), std::vector<std::string>{expected});
  EXPECT_EQ(Config::GetString("storePage.host"), "other.example") << "the values held right are read";
  EXPECT_EQ(Config::GetString("advertising.gameIdOther"), "swerve-android");
  EXPECT_EQ(Config::GetFloat("sound.volume"), 0.8f);
  EXPECT_EQ(Config::GetBool("sound.mute", true), false);
}

// 1e39 fits a double but not a float, whose largest value is about 3.4e38, so only this value is
// refused and the message prints it as 1e+39.
INSTANTIATE_TEST_SUITE_P(
    Values, WrongConfigValueTest,
    ::testing::Values(
        WrongValue{"ANumberForAText", R"({"advertising": {"gameIdOther": 5}})",
                   R"(advertising.gameIdOther in PATH must be a text, not 5; the default "swerve-android" is used)"},
        WrongValue{"ATextForANumber", R"({"sound": {"volume": "loud"}})",
                   R"(sound.volume in PATH must be a number a float holds, not "loud"; the default 0.8 is used)"},
        WrongValue{"ANumberBeyondAFloat", R"({"sound": {"volume": 1e39}})",
                   R"(sound.volume in PATH must be a number a float holds, not 1e+39; the default 0.8 is used)"},
        WrongValue{"ANumberForAFlag", R"({"sound": {"mute": 1}})", R"(sound.mute in PATH must be true or false, not 1; the default false is used)"},
        WrongValue{"AMissingValue", R"({"sound": {"mute": null}})", R"(PATH has no sound.mute; the default false is used)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, TheShippedConfigHoldsEveryValueRight) {
  engine::Engine::TakeLogLines();
  engine::ConfigFile::Get().Load(std::string(SWERVE_ASSET_DIR) + "/config.json");
  // Guards the shipped file against the checks above: a value of the wrong type or a missing one
  // would log a line here.
  EXPECT_TRUE(LinesOf("Config").empty());
}

TEST_F(ServicesTest, PipesInPlaceOfTheDataFilesDoNotHoldUpTheStart) {
  engine::Engine::Shutdown();
  // mkfifo fails when the path exists, so files left by the first start are removed; remove does
  // not mind when there is none.
  fs::remove(DataFile(engine::AnalyticsLog::FILE_NAME));
  fs::remove(DataFile(LocalGameServices::FILE_NAME));
  ASSERT_EQ(mkfifo(DataFile(engine::AnalyticsLog::FILE_NAME).c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(DataFile(LocalGameServices::FILE_NAME).c_str(), 0600), 0);
  // mkfifo can report success without making a pipe, so the result is looked up before the test
  // relies on it.
  if (fs::status(DataFile(engine::AnalyticsLog::FILE_NAME)).type() != fs::file_type::fifo) {
    GTEST_SKIP() << "this file system makes no named pipes (WebAssembly under node)";
  }
  StartEngine();
  const std::vector<std::string> lines = engine::Engine::TakeLogLines();
  const auto count = [&](const char* module) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(module, 0) == 0; });
  };
  // One line from each service says that its file could not be used, and the start goes on. A
  // start that opened the pipes in the usual blocking way would not get this far.
  EXPECT_EQ(count("Analytics: "), 1);
  EXPECT_EQ(count("GameServices: "), 1);
  Analytics::CustomEvent("Revive");
  EXPECT_EQ(engine::AnalyticsLog::Get().GetEvents().size(), 1u) << "events are kept in memory";
  // The event was kept in memory only, and the pipe is still there: the service does not replace
  // what it finds at the path.
  EXPECT_EQ(fs::status(DataFile(engine::AnalyticsLog::FILE_NAME)).type(), fs::file_type::fifo);
}

}  // namespace
