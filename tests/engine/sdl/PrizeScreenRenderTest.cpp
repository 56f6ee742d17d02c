// The authored prize screen as drawn: the car of a car reward in its element's picture (drawn by
// the car picture camera, and only there), the goblets in gold, white and bronze, and the
// reward summary over the screen after a race.
#include "FrontEndFixture.h"

#include <string>

#include "content/CarData.h"
#include "content/Global.h"
#include "content/World.h"
#include "helpers/SceneIndex.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/PrizeScreen.h"
#include "menus/RewardGiver.h"
#include "menus/RewardSummaryPopup.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Camera.h"
#include "platform/PlayerPrefs.h"
#include "platform/RawImage.h"
#include "platform/SceneManager.h"
#include "prizes/PrizeManager.h"
#include "scenes/CarModels.h"
#include "scenes/PrizeScreens.h"
#include "scenes/UiBuilder.h"

namespace {

constexpr int FOUR_PRIZE_WORLD = 7;

class PrizeScreenRenderTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // LoadScene runs this builder each time the menu scene is loaded, so the summary test, which
    // loads it twice, gets a newly built set of menus the second time.
    SceneManager::RegisterScene(MENU_SCENE_INDEX, BuildMenus);
    SceneManager::RegisterScene(RUN_SCENE_INDEX, [] {});
  }

  // Screens 0 to 3 (3 the prize screen) over a dark view, and the popups.
  static void BuildMenus() {
    RegisterCarModels();
    SceneObject::Create("_Global").AddComponent<Global>();
    SceneObject::Create("_PrizeManager").AddComponent<PrizeManager>();
    Camera& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
    camera.isMain = true;
    camera.clearToSky = false;
    // About 13, 18, 41 in bytes, outside the tolerance of NotPictureBackground, so this view
    // showing through a picture would be counted as car.
    camera.background = Color(0.05f, 0.07f, 0.16f, 1);
    SceneObject& canvas = ui::CreateCanvas("Menu Canvas");
    SceneObject& menus = ui::CreateStretched("_Menus", canvas.GetTransform());
    // Stops short of the prize screen's own id: PrizeScreens::Build adds that screen under the
    // same parent.
    for (int n = 0; n < MenuNavigator::PRIZE_SCREEN_MENU_ID; ++n) {
      ui::CreateStretched(MenuNavigator::ScreenName(n), menus.GetTransform()).SetActive(false);
    }
    SceneObject& popups = ui::CreateCanvas("Popup Canvas", 10);
    SceneObject& info = ui::CreateStretched("_Info Popup", popups.GetTransform());
    InfoPopupMenu& infoPopup = info.AddComponent<InfoPopupMenu>();
    infoPopup.infoText = &ui::AddText(ui::CreateStretched("_Info Text", info.GetTransform()), "", 30);
    SceneObject& question = ui::CreateStretched("_YesNo Popup", popups.GetTransform());
    YesNoPopupMenu& yesNo = question.AddComponent<YesNoPopupMenu>();
    yesNo.text = &ui::AddText(ui::CreateStretched("_Question Text", question.GetTransform()), "", 30);
    PrizeScreens::Build(menus.GetTransform(), popups.GetTransform(), yesNo, infoPopup);
    // Made last, when the screens under menusParent already exist.
    MenuNavigator& navigator = SceneObject::Create("_MenuNavigator").AddComponent<MenuNavigator>();
    navigator.menusParent = &menus.GetTransform();
  }

  // The prize screen of a garage race for the first winnable car.
  void OpenCarRace() {
    // Both preferences are stored before the load that creates the PrizeManager, so it finds them
    // however early it reads them. The list of winnable cars must not be empty here.
    PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, CarData::GetWinnableCars().front()->GetCarId());
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, 0.5f);
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    // LoadScene only asks for the scene; frames must pass before the navigator's INSTANCE used
    // below belongs to it.
    FrameAndRender(2);
    // Set before ShowMenu, so that the screen opens with this world already chosen.
    Global::world = &World::GetWorld(FOUR_PRIZE_WORLD);
    MenuNavigator::INSTANCE->ShowMenu(MenuNavigator::PRIZE_SCREEN_MENU_ID);
    FrameAndRender(3);
  }

  // The screen rectangle of the index-th element with this name, counted from 0 across all roots
  // in the order they are walked.
  static Rect ScreenRect(const std::string& name, int index = 0) {
    SceneObject* found = nullptr;
    int seen = 0;
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
      std::vector<RectTransform*> rects;
      root->GetComponentsInChildren(rects);
      for (RectTransform* rt : rects) {
        // seen grows only on a matching name, as && stops before it otherwise. With index 1 the
        // first match compares 0, the second compares 1 and is taken, the third compares 2.
        if (rt->GetSceneObject().GetName() == name && seen++ == index) found = &rt->GetSceneObject();
      }
    }
    if (!found) throw std::logic_error("no element " + name);
    return found->GetComponent<RectTransform>()->GetScreenRect();
  }
};

// The picture's background is a flat blue; the car brings other colours into it.
bool NotPictureBackground(const Picture::Pixel& p) {
  // One channel more than 14 away is enough: 55, 51, 97 is still background, 56, 51, 97 is not.
  return std::abs(p.r - 41) > 14 || std::abs(p.g - 51) > 14 || std::abs(p.b - 97) > 14;
}
bool Gold(const Picture::Pixel& p) { return p.r > 150 && p.g > 120 && p.b < 60; }
// Overlaps with Gold: 200, 140, 40 passes both. A bronze goblet is therefore also checked for
// having no gold pixels.
bool Bronze(const Picture::Pixel& p) { return p.r > 140 && p.g > 70 && p.g < 150 && p.b < p.g && p.r - p.b > 60; }
// Near-grey and bright, so pure white passes too. It cannot overlap with Gold, since blue stays
// above 130.
bool Silver(const Picture::Pixel& p) { return p.r > 150 && std::abs(p.r - p.b) < 20 && std::abs(p.r - p.g) < 20; }

TEST_F(PrizeScreenRenderTest, TheCarOfACarRewardIsDrawnInItsElementAndTheGobletsShowTheirMetal) {
  OpenCarRace();
  const Picture picture = Capture();
  Keep("prize_screen_car_reward");
  const Rect car = ScreenRect("_Car Picture");
  // Stops here on a collapsed element, whose area would make the shares below meaningless.
  ASSERT_GT(car.width, 20.0f);
  const int carPixels = picture.CountIn(car, NotPictureBackground);
  // For a picture of 100 by 80 pixels, more than 640 and fewer than 7200 must differ from the
  // background.
  EXPECT_GT(carPixels, car.width * car.height * 0.08f) << "the car model fills part of its picture";
  // Without this bound a picture filled entirely with some other colour would pass as a car.
  EXPECT_LT(carPixels, car.width * car.height * 0.9f) << "around a background";
  // The goblets, first to third.
  EXPECT_GT(picture.CountIn(ScreenRect("_Prize Goblet", 0), Gold), 30);
  EXPECT_GT(picture.CountIn(ScreenRect("_Prize Goblet", 1), Silver), 30);
  EXPECT_EQ(picture.CountIn(ScreenRect("_Prize Goblet", 1), Gold), 0);
  EXPECT_GT(picture.CountIn(ScreenRect("_Prize Goblet", 2), Bronze), 30);
  EXPECT_EQ(picture.CountIn(ScreenRect("_Prize Goblet", 2), Gold), 0);
}

TEST_F(PrizeScreenRenderTest, TheSummaryLiesOverTheScreenAfterARace) {
  OpenCarRace();
  MenuNavigator::LoadTrackGame();
  FrameAndRender(2);
  // The result is written by hand in place of a driven race, and before the menu scene loads
  // again, so that it is there when the menus start.
  PrizeManager::Get()->FinishingPosition = 1;
  PrizeManager::Get()->PercentageOfPreviousRaceCompleted = 1.0f;
  RewardGiver::previousGameWasTrackGame = true;
  SceneManager::LoadScene(MENU_SCENE_INDEX);
  FrameAndRender(4);
  const Picture picture = Capture();
  Keep("reward_summary_car");
  const Rect window = ScreenRect("_Summary Window");
  EXPECT_GT(window.width, 300.0f);
  const Rect car = ScreenRect("_Car Picture");
  EXPECT_GT(picture.CountIn(car, NotPictureBackground), car.width * car.height * 0.08f) << "the won car in the summary";
}

}  // namespace
