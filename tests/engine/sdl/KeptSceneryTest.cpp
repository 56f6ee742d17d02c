// Scenery that stands still under a camera that does not move (the city beside the road) is drawn
// once with the sky and kept, colour and depth; each frame starts from it and draws only what
// moves. What is shown must be what drawing the whole view shows, what moves must still pass
// behind the scenery, and any change to the scenery, the camera or the sky must draw it anew.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "SceneBuilders.h"

namespace {

int Differing(const Picture& a, const Picture& b) {
  int count = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Picture::Pixel p = a.At(x, y), q = b.At(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) ++count;
    }
  }
  return count;
}

class KeptSceneryTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // The view changes every frame (the box moves), as in play: never held whole.
    frontEnd.SetHoldStillView(false);
    frontEnd.SetKeepStillScenery(true);
    fixture::MakeSunAndSky(0.5f);
    camera = &fixture::MakeCamera({0.0f, 4.0f, -8.0f}, {15.0f, 0.0f, 0.0f}, true);
    fixture::MakeRoad(5, 60.0f);
    wallMaterial = fixture::SolidMaterial(ShaderKind::LIT, {0.2f, 0.7f, 0.3f, 1});
    wall = &fixture::MakeMesh("Wall", MeshBuilder::Box({3, 3, 1}), wallMaterial, {0.5f, 1.5f, 10.0f});
    wall->GetComponent<MeshRenderer>()->standsStill = true;
    SceneObject& tower = fixture::MakeMesh("Tower", MeshBuilder::Box({3, 8, 3}), fixture::SolidMaterial(ShaderKind::LIT, {0.3f, 0.3f, 0.5f, 1}),
                                           {-7.0f, 4.0f, 30.0f});
    tower.GetComponent<MeshRenderer>()->standsStill = true;
    // Half behind the wall: only the kept depth hides that half.
    mover = &fixture::MakeMesh("Mover", MeshBuilder::Box({2, 2, 2}), fixture::SolidMaterial(ShaderKind::LIT, {0.9f, 0.3f, 0.1f, 1}),
                               {-1.5f, 1.0f, 14.0f});
  }

  void StepMover() {
    mover->GetTransform().SetLocalPosition(mover->GetTransform().GetLocalPosition() + Vec3(0.05f, 0.0f, 0.0f));
    FrameAndRender();
  }

  // Pixels that differ between the frame just drawn and the same frame drawn whole; switches
  // keeping back on, which keeps the scenery again after two frames.
  int DifferingFromWhole() {
    const Picture shown = Capture();
    frontEnd.SetKeepStillScenery(false);
    frontEnd.Render();
    const Picture whole = Capture();
    frontEnd.SetKeepStillScenery(true);
    return Differing(shown, whole);
  }

  // Brings the renderer to showing the kept scenery (it keeps it once it stayed for two frames).
  void KeepIt() {
    StepMover();
    StepMover();
    StepMover();
    ASSERT_TRUE(frontEnd.ShowedKeptScenery());
  }

  Camera* camera = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* mover = nullptr;
  std::shared_ptr<Material> wallMaterial;
};

TEST_F(KeptSceneryTest, MovingThingsAreDrawnOverTheKeptSceneryAsOverTheWholeView) {
  // At every render scale: a view drawn smaller keeps its scenery in a target of its own size.
  for (float scale : {1.0f, 0.75f, 0.5f}) {
    SCOPED_TRACE(scale);
    TearDown();
    SetUp();
    frontEnd.SetRenderScale(scale);
    StepMover();
    EXPECT_FALSE(frontEnd.ShowedKeptScenery()) << "kept before it stood still for two frames";
    const int drawnWhole = frontEnd.GetLastDrawCalls();
    StepMover();
    for (int frame = 0; frame < 3; ++frame) {
      StepMover();
      ASSERT_TRUE(frontEnd.ShowedKeptScenery()) << "frame " << frame;
    }
    // One copy stands in for the wall, the tower and the sky.
    EXPECT_EQ(frontEnd.GetLastDrawCalls(), drawnWhole - 2);
    if (scale == 1.0f) Keep("kept-scenery");
    EXPECT_EQ(DifferingFromWhole(), 0);
  }
}

TEST_F(KeptSceneryTest, AChangeToTheSceneryTheCameraOrTheSkyDrawsItAnew) {
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"the wall moves", [this] { wall->GetTransform().SetLocalPosition({1.5f, 1.5f, 10.0f}); }},
      {"the wall's colour", [this] { wallMaterial->SetColor("_Color", {0.8f, 0.8f, 0.2f, 1}); }},
      {"the wall is hidden", [this] { wall->SetActive(false); }},
      {"the wall shows again", [this] { wall->SetActive(true); }},
      {"the camera turns", [this] { camera->GetTransform().SetLocalEulerAngles({18.0f, 3.0f, 0.0f}); }},
      {"the sky's colour", [] { RenderSettings::GetSkybox()->SetColor("_SkyColor", {0.6f, 0.2f, 0.5f, 1}); }},
      {"the fog", [] { RenderSettings::SetFogDensity(0.02f); }},
  };
  for (const auto& [name, change] : changes) {
    KeepIt();
    change();
    StepMover();
    EXPECT_FALSE(frontEnd.ShowedKeptScenery()) << name;
    // Kept again as it is now.
    StepMover();
    StepMover();
    EXPECT_TRUE(frontEnd.ShowedKeptScenery()) << name;
    EXPECT_EQ(DifferingFromWhole(), 0) << name;
  }
}

TEST_F(KeptSceneryTest, NothingIsKeptWhileTheCameraMovesOrWhenSwitchedOff) {
  for (int frame = 0; frame < 4; ++frame) {
    camera->GetTransform().SetLocalPosition({0.1f * static_cast<float>(frame), 4.0f, -8.0f});
    StepMover();
    EXPECT_FALSE(frontEnd.ShowedKeptScenery()) << "frame " << frame;
  }
  KeepIt();
  frontEnd.SetKeepStillScenery(false);
  StepMover();
  StepMover();
  StepMover();
  EXPECT_FALSE(frontEnd.ShowedKeptScenery());
}

}  // namespace
