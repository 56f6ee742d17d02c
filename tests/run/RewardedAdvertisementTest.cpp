// Waiting for, showing and reporting rewarded videos.
#include <gtest/gtest.h>

#include "content/Global.h"
#include "engine/core/LocalAdvertisement.h"
#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "run/RewardedAdvertisement.h"
#include "support/EngineFixture.h"

namespace {

// The requests live in static state that outlasts a test, so it is reset on both sides of each
// one. The two counters tell how often each answer was given.
class RewardedAdvertisementTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RewardedAdvertisement::ResetStatics();
    SceneObject::Create("_Global").AddComponent<Global>();
  }
  void TearDown() override {
    // The callbacks of a waiting request hold this fixture's address, so the request has to be
    // dropped before the fixture is gone.
    RewardedAdvertisement::ResetStatics();
    GameTest::TearDown();
  }
  void Request() {
    RewardedAdvertisement::Show([this] { ++finished; }, [this] { ++denied; });
  }
  // Watches the shown video to its end (the overlay's countdown), then closes it.
  void WatchToTheEnd() {
    // Seven seconds of frames. If no close button is found, nothing is pressed, and the caller's
    // counts show it.
    RunFrames(7 * 60);
    if (SceneObject* close = SceneObject::Find("_VideoClose")) {
      if (auto* button = close->GetComponent<Button>()) button->onClick.Invoke();
    }
    RunFrames(2);
  }
  int finished = 0;
  int denied = 0;
};

TEST_F(RewardedAdvertisementTest, AReadyVideoIsShownWithinTheRequestAndItsEndIsReportedOnce) {
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 0);
  Request();
  // Checked before any frame has run, so the video was opened inside Show itself.
  EXPECT_TRUE(engine::LocalAdvertisement::Get().IsShowing()) << "shown without waiting a frame";
  WatchToTheEnd();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(denied, 0);
  EXPECT_FALSE(RewardedAdvertisement::IsShowingAd());
}

TEST_F(RewardedAdvertisementTest, SkippedAndFailedVideosAreDenied) {
  for (engine::AdMode mode : {engine::AdMode::SKIP, engine::AdMode::FAIL}) {
    // Both modes share the fixture's counters. The second round also shows that a denial leaves
    // the way open for another request.
    finished = denied = 0;
    engine::LocalAdvertisement::Get().SetMode(mode, 0);
    Request();
    RunFrames(3);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(denied, 1);
  }
}

TEST_F(RewardedAdvertisementTest, NoVideoWithinFiveSecondsOfRealTimeIsDeniedEvenWithTimeStopped) {
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::NEVER, 0);
  // In game time the wait would never end now, so the denial below can only come from real time.
  Time::SetTimeScale(0.0f);
  Request();
  RunFrames(4 * 60);
  EXPECT_EQ(denied, 0);
  // 240 + 61 = 301 frames, one more than five seconds, while the four seconds before were still
  // too early.
  RunFrames(61);
  EXPECT_EQ(denied, 1);
  EXPECT_FALSE(RewardedAdvertisement::IsShowingAd());
}

TEST_F(RewardedAdvertisementTest, AVideoReadyLateButBeforeTheTimeoutIsShown) {
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::READY, 3.0);
  Request();
  EXPECT_FALSE(engine::LocalAdvertisement::Get().IsShowing());
  // Two frames past the three seconds at which the video becomes ready, and well before the limit
  // of five.
  RunFrames(3 * 60 + 2);
  EXPECT_TRUE(engine::LocalAdvertisement::Get().IsShowing());
  WatchToTheEnd();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(denied, 0);
}

TEST_F(RewardedAdvertisementTest, ASecondRequestDuringAWaitIsDroppedWithoutTouchingTheFirst) {
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::NEVER, 0);
  Request();
  int secondFinished = 0, secondDenied = 0;
  RewardedAdvertisement::Show([&] { ++secondFinished; }, [&] { ++secondDenied; });
  // Six seconds outlast the wait of the first request. The second one gets no answer at all,
  // neither finished nor denied.
  RunFrames(6 * 60);
  EXPECT_EQ(denied, 1);
  EXPECT_EQ(secondFinished + secondDenied, 0);
  // Idle again: the next request is accepted at once.
  engine::LocalAdvertisement::Get().SetMode(engine::AdMode::SKIP, 0);
  Request();
  RunFrames(2);
  // The count goes on from the first denial: 1 + 1 = 2.
  EXPECT_EQ(denied, 2);
}

}  // namespace
