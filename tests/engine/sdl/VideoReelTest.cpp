// The simulated rewarded video plays moving pictures: the game's road and cars, drawn into the
// video's picture, changing from frame to frame, and gone with the video.
#include "FrontEndFixture.h"
#include "engine/core/LocalAdvertisement.h"
#include "platform/Advertisement.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "scenes/VideoReel.h"

namespace {

// The picture builder is set through a static call and so outlives a single test; TearDown clears
// it before the fixture's own clean-up. The test installs the reel's builder, shows a rewarded
// video, captures its picture twice with 20 frames between, and at the end destroys the video's
// overlay to see the reel go too.
class VideoReelTest : public FrontEndTest {
 protected:
  void TearDown() override {
    engine::LocalAdvertisement::SetPictureBuilder(nullptr);
    FrontEndTest::TearDown();
  }
};

TEST_F(VideoReelTest, TheVideoPlaysTheGamesRoadAndCarsAndTheyMove) {
  engine::LocalAdvertisement::SetPictureBuilder(VideoReel::Build);
  Advertisement::Show("rewardedVideo", ShowOptions{[](ShowResult) {}});
  FrameAndRender(30);
  const SceneObject* picture = SceneObject::Find(engine::LocalAdvertisement::PICTURE_NAME);
  ASSERT_NE(picture, nullptr);
  const Rect area = picture->GetComponent<RectTransform>()->GetScreenRect();
  const int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
  const int x1 = static_cast<int>(area.x + area.width), y1 = static_cast<int>(area.y + area.height);
  const Picture first = Capture();
  Keep("video-reel");
  EXPECT_GT(first.DistinctColors(x0, y0, x1, y1), 40u) << "a scene, not a plain panel";
  FrameAndRender(20);
  const Picture later = Capture();
  int changed = 0;
  // Samples every second pixel both ways. A sample counts when its summed channel differences
  // exceed 30: ten more in each channel is exactly 30 and does not count, eleven in one of them
  // does.
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2) {
      const auto a = first.At(x, y), b = later.At(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 200) << "the pictures move";
  // Found here first, so that its absence below proves a removal.
  ASSERT_NE(SceneObject::Find("_VideoReel"), nullptr);
  SceneObject::Destroy(*engine::LocalAdvertisement::Get().GetOverlay());
  FrameAndRender(2);
  EXPECT_EQ(SceneObject::Find("_VideoReel"), nullptr) << "the reel goes with the video";
}

}  // namespace
