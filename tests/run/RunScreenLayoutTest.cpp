// The run screen laid out on a wide and on an upright screen: no two interface elements that show
// together overlap, the score and the race place keep clear of the road's far end where new rows
// appear, every lane shows at the car, the countdown and the popups keep clear of the car, and the
// dialogs fit the screen.
#include <ostream>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "support/RunFixture.h"
#include "content/WorldSettings.h"

namespace {

struct ScreenCase {
  const char* name;
  int width;
  int height;
  int world;
  bool endless;
  float dpi = 96;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Around(const std::vector<Vec3>& points) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vec3& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string Str(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + ", " + std::to_string(static_cast<int>(r.height)) + "]";
}

class RunScreenLayoutTest : public RunTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    const ScreenCase& c = GetParam();
    engine::Engine::SetScreenSize(c.width, c.height, c.dpi);
    LoadRun(c.world, c.endless);
    RunFrames(2);
  }

  static Rect RectOf(const char* name) { return Named(name).GetComponent<RectTransform>()->GetScreenRect(); }
  // Where a popup shows when it shows: laid out active for a frame, then put back as it was.
  Rect ShownRect(const char* name) {
    SceneObject& object = Named(name);
    const bool wasActive = object.IsActiveSelf();
    object.SetActive(true);
    RunFrames(1);
    const Rect rect = RectOf(name);
    object.SetActive(wasActive);
    return rect;
  }
  static Vec3 OnScreen(Vec3 world) { return Camera::GetMain()->WorldToScreenPoint(world); }

  // Where the car shows: its meshes' bounds seen by the camera.
  static Rect CarOnScreen() {
    std::vector<MeshRenderer*> renderers;
    Car().GetSceneObject().GetComponentsInChildren<MeshRenderer>(renderers);
    std::vector<Vec3> corners;
    for (const MeshRenderer* renderer : renderers) {
      const Bounds b = renderer->GetBounds();
      for (int i = 0; i < 8; ++i) {
        corners.push_back(OnScreen({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}));
      }
    }
    return Around(corners);
  }

  // The far end of the road, where new rows come into sight: the last rows, objects included.
  static Rect RoadFarEnd() {
    const float edge = static_cast<float>(WorldSettings::GetLanes());
    const float nearZ = (ObjectSpawner::ROAD_ROWS - 3) * ObjectSpawner::SPACE_BETWEEN_ROWS;
    const float farZ = ObjectSpawner::ROAD_ROWS * ObjectSpawner::SPACE_BETWEEN_ROWS;
    return Around({OnScreen({-edge, 0, nearZ}), OnScreen({edge, 0, nearZ}), OnScreen({-edge, 2.5f, farZ}), OnScreen({edge, 2.5f, farZ})});
  }

  // The interface elements that show during a run, whichever of them is active now.
  static std::vector<std::pair<std::string, Rect>> Hud() {
    std::vector<std::pair<std::string, Rect>> shown;
    for (const char* name : {"_ScoreText", "_PositionText", "_HeartPanel", "_CoinsPanel", "_PauseButton"}) {
      SceneObject& object = Named(name);
      const Text* text = object.GetComponent<Text>();
      if (object.IsActiveInHierarchy() && !(text && text->GetText().empty())) shown.emplace_back(name, RectOf(name));
    }
    return shown;
  }

  static void ExpectOnScreen(const char* name, const Rect& r) {
    EXPECT_GE(r.x, 0.0f) << name << " " << Str(r);
    EXPECT_GE(r.y, 0.0f) << name << " " << Str(r);
    EXPECT_LE(r.x + r.width, static_cast<float>(Screen::GetWidth())) << name << " " << Str(r);
    EXPECT_LE(r.y + r.height, static_cast<float>(Screen::GetHeight())) << name << " " << Str(r);
  }
};

TEST_P(RunScreenLayoutTest, TheElementsOfTheRunScreenDoNotOverlapAndStayOnScreen) {
  const auto hud = Hud();
  ASSERT_GE(hud.size(), 4u);
  for (std::size_t i = 0; i < hud.size(); ++i) {
    ExpectOnScreen(hud[i].first.c_str(), hud[i].second);
    for (std::size_t j = i + 1; j < hud.size(); ++j) {
      EXPECT_FALSE(Overlap(hud[i].second, hud[j].second))
          << hud[i].first << " " << Str(hud[i].second) << " overlaps " << hud[j].first << " " << Str(hud[j].second);
    }
  }
  // The popups each show over the run screen, never over one another's place on it.
  for (const char* popup : {"_Countdown", "_FlawlessPopup", "_StarPopup"}) {
    const Rect rect = ShownRect(popup);
    ASSERT_GT(rect.width * rect.height, 0.0f) << popup;
    ExpectOnScreen(popup, rect);
    for (const auto& [name, element] : hud) EXPECT_FALSE(Overlap(rect, element)) << popup << " " << Str(rect) << " overlaps " << name << " " << Str(element);
  }
  EXPECT_FALSE(Overlap(ShownRect("_FlawlessPopup"), ShownRect("_StarPopup"))) << "a flawless checkpoint can bring a star";
}

TEST_P(RunScreenLayoutTest, TheScoreKeepsClearOfTheRoadsFarEnd) {
  const Rect farEnd = RoadFarEnd();
  for (const auto& [name, rect] : Hud()) EXPECT_FALSE(Overlap(rect, farEnd)) << name << " " << Str(rect) << " covers the far end " << Str(farEnd);
}

TEST_P(RunScreenLayoutTest, EveryLaneShowsAtTheCar) {
  ExpectOnScreen("the car", CarOnScreen());
  // On the widest road the camera follows the car instead.
  if (Global::CameraFollowsCar(false)) return;
  const float edge = static_cast<float>(WorldSettings::GetLanes());  // lanes are 2 wide, the road is centred
  for (float z : {0.0f, -2.0f}) {
    EXPECT_GE(OnScreen({-edge, 0, z}).x, 0.0f) << "the left edge of the road at z " << z;
    EXPECT_LE(OnScreen({edge, 0, z}).x, static_cast<float>(Screen::GetWidth())) << "the right edge of the road at z " << z;
  }
}

TEST_P(RunScreenLayoutTest, TheCountdownAndThePopupsKeepClearOfTheCar) {
  const Rect car = CarOnScreen();
  for (const char* popup : {"_Countdown", "_FlawlessPopup", "_StarPopup"}) {
    const Rect rect = ShownRect(popup);
    EXPECT_FALSE(Overlap(rect, car)) << popup << " " << Str(rect) << " covers the car " << Str(car);
  }
}

TEST_P(RunScreenLayoutTest, TheDialogsFitTheScreen) {
  for (const char* dialog : {"_PauseScreen", "_ReviveScreen"}) {
    Named(dialog).SetActive(true);
    RunFrames(1);
    const Transform* panel = Named(dialog).GetTransform().FindChild("_Panel");
    ASSERT_NE(panel, nullptr);
    ExpectOnScreen(dialog, panel->GetSceneObject().GetComponent<RectTransform>()->GetScreenRect());
    Named(dialog).SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RunScreenLayoutTest,
    ::testing::Values(ScreenCase{"Landscape", 1280, 720, NO_WORLD, true}, ScreenCase{"Portrait", 480, 854, NO_WORLD, true},
                      ScreenCase{"LandscapeRace", 1280, 720, NORMAL_WORLD, false},
                      ScreenCase{"PortraitRace", 480, 854, NORMAL_WORLD, false},
                      ScreenCase{"PortraitThreeLanes", 480, 854, THREE_LANES_WORLD, true},
                      ScreenCase{"PortraitFifteenLanes", 480, 854, CRAZY_LANES_WORLD, true},
                      ScreenCase{"LandscapeFifteenLanes", 1280, 720, CRAZY_LANES_WORLD, true},
                      // Phones of today, upright and turned, at their density.
                      ScreenCase{"TallPhoneRace", 1080, 2400, NORMAL_WORLD, false, 420},
                      ScreenCase{"TallPhoneEndless", 1080, 2520, NO_WORLD, true, 420},
                      ScreenCase{"TallPhoneFifteenLanes", 1080, 2400, CRAZY_LANES_WORLD, true, 420},
                      ScreenCase{"TurnedPhoneRace", 2400, 1080, NORMAL_WORLD, false, 420},
                      ScreenCase{"SmallPhoneRace", 720, 1600, NORMAL_WORLD, false, 320}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
