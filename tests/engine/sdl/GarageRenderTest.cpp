// The garage of the real menu scene as drawn: the shown car's own paint in the garage picture
// (drawn by the garage camera on its stand), and another car's paint after browsing.
#include "FrontEndFixture.h"

#include <string>

#include "content/GarageManager.h"
#include "content/CarData.h"
#include "engine/core/SceneRegistry.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreenId.h"
#include "platform/RectTransform.h"
#include "platform/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

class GarageRenderTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    RegisterGameScenes();
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    FrameAndRender(2);
    ASSERT_NE(MenuNavigator::INSTANCE, nullptr);
  }

  // The middle half of the car picture, clear of the browse buttons at its sides and of the car's
  // gold name over its top quarter.
  static Rect PictureMiddle() {
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
      std::vector<RectTransform*> rects;
      root->GetComponentsInChildren(rects);
      for (RectTransform* rect : rects) {
        if (rect->GetSceneObject().GetName() != "_Car Picture") continue;
        const Rect r = rect->GetScreenRect();
        return {r.x + r.width * 0.25f, r.y + r.height * 0.25f, r.width * 0.5f, r.height * 0.75f};
      }
    }
    return {};
  }
};

// Car 1 is a blue hatchback, car 5 a yellow taxi (under the lock's dark veil: the player does
// not own it); the stand's rim is orange, its green half the red.
bool BluePaint(const Picture::Pixel& p) { return p.b > 140 && p.b > p.r + 70 && p.g > 60; }
bool YellowPaint(const Picture::Pixel& p) { return p.r > 90 && p.g * 4 > p.r * 3 && p.b < 60 && p.r - p.b > 50; }

TEST_F(GarageRenderTest, TheShownCarIsDrawnInThePictureAndBrowsingChangesIt) {
  MenuNavigator::INSTANCE->ShowMenu(GARAGE_SCREEN);
  FrameAndRender(3);
  ASSERT_EQ(GarageManager::GetShown()->GetCurrentCar()->GetCarId(), 1);
  Picture picture = Capture();
  Keep("garage_car_1");
  const Rect middle = PictureMiddle();
  ASSERT_GT(middle.width, 50.0f);
  const float area = middle.width * middle.height;
  EXPECT_GT(picture.CountIn(middle, BluePaint), area * 0.03f) << "car 1's paint";
  EXPECT_LT(picture.CountIn(middle, YellowPaint), area * 0.005f);

  GarageManager::GetShown()->MoveToNextCar(false);
  FrameAndRender(2);
  picture = Capture();
  Keep("garage_car_5");
  EXPECT_GT(picture.CountIn(middle, YellowPaint), area * 0.03f) << "car 5's paint after browsing";
  EXPECT_LT(picture.CountIn(middle, BluePaint), area * 0.005f) << "car 1 is gone from the stand";
}

}  // namespace
