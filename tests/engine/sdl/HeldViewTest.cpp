// A 3D view that shows exactly what the frame before showed (a paused run, a question over a held
// track) is shown from the picture kept of it instead of being drawn again. What is shown must be
// what drawing it would show, under the interface and its layers, and any change to what the view
// shows must draw it anew.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "FrontEndFixture.h"
#include "SceneBuilders.h"
#include "platform/ParticleSystem.h"
#include "platform/RawImage.h"

namespace {

using namespace fixture;

// One 8-bit rounding more than drawing the view straight onto the screen.
constexpr int ROUNDING = 1;

int Differing(const Picture& a, const Picture& b, int tolerance) {
  int count = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Picture::Pixel p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance) ++count;
    }
  }
  return count;
}

class HeldViewTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    fixture::MakeSunAndSky(0.5f);
    camera = &fixture::MakeCamera({0.0f, 4.0f, -8.0f}, {20.0f, 0.0f, 0.0f}, true);
    fixture::MakeRoad(5, 60.0f);
    boxMesh = MeshBuilder::Box({2, 2, 2});
    boxMaterial = fixture::SolidMaterial(ShaderKind::LIT, {0.9f, 0.3f, 0.1f, 1});
    box = &fixture::MakeMesh("Box", boxMesh, boxMaterial, {0, 1, 6});
    hud = &MakeCanvas(0);
    label = &fixture::MakeText(*hud, "Label", {0.5f, 0.1f}, {600, 100}, "Score 42", 60.0f);
  }

  Picture Draw() {
    FrameAndRender();
    return Capture();
  }

  // The same frame with the view drawn, not held.
  Picture DrawnAnew() {
    frontEnd.SetHoldStillView(false);
    Picture picture = Draw();
    frontEnd.SetHoldStillView(true);
    return picture;
  }


 public:
  Camera* camera = nullptr;
  SceneObject* box = nullptr;
  SceneObject* hud = nullptr;
  Text* label = nullptr;
  std::shared_ptr<Mesh> boxMesh;
  std::shared_ptr<Material> boxMaterial;
};

TEST_F(HeldViewTest, StillViewIsShownFromItsKeptPictureUnderTheInterfaceAndItsLayers) {
  const Picture drawn = DrawnAnew();
  const int drawCalls = frontEnd.GetLastDrawCalls();
  FrameAndRender();  // draws the view and keeps its picture
  EXPECT_FALSE(frontEnd.ShowedHeldView());
  const Picture held = Draw();
  ASSERT_TRUE(frontEnd.ShowedHeldView());
  EXPECT_EQ(Differing(drawn, held, ROUNDING), 0);
  EXPECT_LT(frontEnd.GetLastDrawCalls(), drawCalls);

  // A layer opening over the view (a popup's dim) is drawn into the view once and then held with it.
  SceneObject& popup = MakeCanvas(5);
  MakeImage(popup, "Dim", CENTRE, FULL_SCREEN, {0.0f, 0.0f, 0.1f, 0.6f});
  MakeImage(popup, "Panel", CENTRE, {320, 200}, {0.2f, 0.9f, 0.3f, 1.0f});
  FrameAndRender();
  EXPECT_FALSE(frontEnd.ShowedHeldView());
  const Picture dimmed = Draw();
  EXPECT_TRUE(frontEnd.ShowedHeldView());
  EXPECT_EQ(Differing(dimmed, DrawnAnew(), ROUNDING), 0);
  EXPECT_GT(Differing(dimmed, held, 8), drawn.width * drawn.height / 2) << "the layer dims the view";
}

TEST_F(HeldViewTest, AnyChangeToWhatTheViewShowsDrawsItAgain) {
  const struct {
    const char* change;
    std::function<void(HeldViewTest&)> apply;
  } cases[] = {
      {"the box moves", [](HeldViewTest& t) { t.box->GetTransform().SetLocalPosition({2, 1, 6}); }},
      {"the box is hidden", [](HeldViewTest& t) { t.box->SetActive(false); }},
      {"its material changes colour", [](HeldViewTest& t) { t.boxMaterial->SetColor("_Color", {0.1f, 0.3f, 0.9f, 1}); }},
      {"its mesh changes",
       [](HeldViewTest& t) {
         std::fill(t.boxMesh->colors.begin(), t.boxMesh->colors.end(), Color{0.1f, 0.9f, 0.1f, 1});
         t.boxMesh->Apply();
       }},
      {"the camera turns", [](HeldViewTest& t) { t.camera->GetTransform().SetLocalEulerAngles({25.0f, 5.0f, 0.0f}); }},
      {"the camera widens", [](HeldViewTest& t) { t.camera->fieldOfView = 75.0f; }},
      {"the sky changes", [](HeldViewTest&) { RenderSettings::GetSkybox()->SetColor("_SkyColor", {0.8f, 0.1f, 0.1f, 1}); }},
      {"the sun dims", [](HeldViewTest&) { SceneObject::Find("Sun")->GetComponent<Light>()->intensity = 0.3f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    TearDown();
    SetUp();
    Draw();
    Draw();
    const Picture before = Draw();
    ASSERT_TRUE(frontEnd.ShowedHeldView());
    c.apply(*this);
    FrameAndRender();
    EXPECT_FALSE(frontEnd.ShowedHeldView());
    const Picture after = Capture();
    EXPECT_GT(Differing(before, after, 8), 100) << "the change shows";
    EXPECT_EQ(Differing(after, DrawnAnew(), ROUNDING), 0);
  }
}

TEST_F(HeldViewTest, StillScreenIsShownWholeUntilItsInterfaceChanges) {
  auto texture = std::make_shared<Texture>(4, 4, "Badge");
  const auto paint = [&texture](Color c) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, c);
    }
    texture->Apply();
  };
  paint(Color::Red());
  fixture::MakeImage(*hud, "Badge", {0.1f, 0.1f}, {120, 120}, Color::White()).SetSprite(std::make_shared<Sprite>(texture));
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"the label's text changes", [this] { label->SetText("Score 43"); }},
      {"the badge's picture changes, its quad the same", [&paint] { paint(Color::Blue()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    const Picture drawn = DrawnAnew();
    FrameAndRender();  // draws the view and keeps it
    FrameAndRender();  // the view held, the interface drawn over it and the whole frame kept
    EXPECT_FALSE(frontEnd.ShowedKeptFrame());
    const Picture kept = Draw();
    ASSERT_TRUE(frontEnd.ShowedKeptFrame());
    EXPECT_EQ(frontEnd.GetLastDrawCalls(), 1);
    EXPECT_EQ(Differing(drawn, kept, ROUNDING), 0);

    c.apply();
    const Picture changed = Draw();
    EXPECT_FALSE(frontEnd.ShowedKeptFrame());
    EXPECT_TRUE(frontEnd.ShowedHeldView()) << "the view beneath is still held";
    EXPECT_GT(Differing(kept, changed, 8), 50) << "the change shows";
    EXPECT_EQ(Differing(changed, DrawnAnew(), ROUNDING), 0);
  }
}

TEST_F(HeldViewTest, AStillScreenTheWindowShowsIsNeitherDrawnNorPresentedAgain) {
  const Picture drawn = DrawnAnew();
  FrameAndRender(4);  // drawn, held, the interface drawn over it and kept, then nothing
  EXPECT_TRUE(frontEnd.ShowedKeptFrame());
  EXPECT_EQ(frontEnd.GetLastDrawCalls(), 0);
  FrameAndRender();
  EXPECT_EQ(frontEnd.GetLastDrawCalls(), 0);
  EXPECT_EQ(Differing(drawn, Capture(), ROUNDING), 0) << "a frame read from the window is drawn from the kept frame";
  FrameAndRender();
  EXPECT_EQ(frontEnd.GetLastDrawCalls(), 1) << "the frame read was not presented: the kept frame is copied back";
  FrameAndRender();
  EXPECT_EQ(frontEnd.GetLastDrawCalls(), 0);
  label->SetText("Score 43");
  FrameAndRender();
  EXPECT_GT(frontEnd.GetLastDrawCalls(), 1) << "the interface changed";
  EXPECT_EQ(Differing(Capture(), DrawnAnew(), ROUNDING), 0);
}

TEST_F(HeldViewTest, APictureNoOneShowsIsNotDrawnAndLetsTheViewBeHeld) {
  constexpr int PICTURE_LAYER = 8;
  camera->layerMask = ~(1u << PICTURE_LAYER);
  SceneObject& model = fixture::MakeMesh("Model", MeshBuilder::Box({2, 2, 2}), fixture::SolidMaterial(ShaderKind::UNLIT, Color::Green()),
                                         {100.0f, 0.0f, 0.0f});
  model.SetLayer(PICTURE_LAYER);
  auto picture = std::make_shared<Texture>(128, 128, "Model picture");
  picture->isRenderTarget = true;
  SceneObject& viewer = SceneObject::Create("Picture camera");
  viewer.GetTransform().SetLocalPosition({100.0f, 0.0f, -5.0f});
  Camera& pictureCamera = viewer.AddComponent<Camera>();
  pictureCamera.targetTexture = picture;
  pictureCamera.layerMask = 1u << PICTURE_LAYER;
  pictureCamera.clearToSky = false;
  SceneObject& frame = fixture::MakeElement(*hud, "Picture", {0.0f, 0.0f}, {400, 400});
  frame.AddComponent<RawImage>().texture = picture;
  frame.SetActive(false);
  const auto green = [](const Picture::Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; };

  FrameAndRender(3);  // drawn, held, shown held
  EXPECT_TRUE(frontEnd.ShowedHeldView()) << "the picture's camera draws nothing that is shown";
  EXPECT_EQ(Capture().Count(green), 0);
  frame.SetActive(true);
  FrameAndRender();
  EXPECT_GT(Capture().Count(green), 1000) << "the picture is drawn in the frame that first shows it";

  // The model turns: its picture is drawn every frame, the view beneath stays held, and the kept
  // frame is drawn again only where the picture is.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    model.GetTransform().SetLocalEulerAngles({0.0f, 20.0f * static_cast<float>(i), 0.0f});
    FrameAndRender();
    EXPECT_TRUE(frontEnd.ShowedHeldView());
    if (i >= 2) {
      EXPECT_TRUE(frontEnd.RedrewRegion());
    }
  }
  const Picture turned = Capture();
  EXPECT_EQ(Differing(turned, DrawnAnew(), ROUNDING), 0);
}

TEST_F(HeldViewTest, AnInterfaceThatChangesInAPartOfTheScreenIsDrawnAgainThereAlone) {
  SceneObject& panel = MakeCanvas(5);
  Image& badge = MakeImage(panel, "Badge", CENTRE, {200, 120}, {0.2f, 0.9f, 0.3f, 0.7f});
  // Both numbers once, so that their glyphs are in the atlas before the counting starts.
  for (const char* text : {"Score 43", "Score 42"}) {
    label->SetText(text);
    FrameAndRender();
  }
  FrameAndRender(3);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    label->SetText(i % 2 ? "Score 42" : "Score 43");
    badge.GetSceneObject().GetTransform().SetLocalPosition({static_cast<float>(10 * i), 0.0f, 0.0f});
    FrameAndRender();
    EXPECT_TRUE(frontEnd.RedrewRegion()) << "the number and the badge changed, nothing else";
    const Picture counted = Capture();
    EXPECT_EQ(Differing(counted, DrawnAnew(), ROUNDING), 0);
    FrameAndRender(3);  // held and kept again after the frame drawn anew
  }
}

TEST_F(HeldViewTest, AWholeNewInterfaceRightAfterAPartChangedIsDrawnWhole) {
  // A pointer over a button changes that button alone; the click then shows another screen.
  SceneObject& panel = MakeCanvas(5);
  Image& badge = MakeImage(panel, "Badge", CENTRE, {200, 120}, {0.2f, 0.9f, 0.3f, 0.7f});
  SceneObject& screen = MakeCanvas(6);
  MakeImage(screen, "Other screen", CENTRE, {900, 500}, {0.1f, 0.2f, 0.8f, 1.0f});
  fixture::MakeText(screen, "Other title", {0.5f, 0.8f}, {600, 100}, "Options", 60.0f);
  FrameAndRender(2);
  screen.SetActive(false);
  FrameAndRender(3);
  badge.SetColor({0.9f, 0.9f, 0.3f, 0.7f});
  FrameAndRender();
  ASSERT_TRUE(frontEnd.RedrewRegion());
  hud->SetActive(false);
  screen.SetActive(true);
  FrameAndRender();
  EXPECT_FALSE(frontEnd.RedrewRegion()) << "the whole interface changed";
  const Picture shown = Capture();
  EXPECT_EQ(Differing(shown, DrawnAnew(), ROUNDING), 0);
}

TEST_F(HeldViewTest, MovingParticlesAreNeverHeld) {
  SceneObject& sparks = SceneObject::Create("Sparks");
  sparks.GetTransform().SetLocalPosition({0, 1, 4});
  sparks.AddComponent<ParticleSystem>().emissionRate = 60.0f;
  for (int i = 0; i < 5; ++i) {
    Draw();
    EXPECT_FALSE(frontEnd.ShowedHeldView()) << "frame " << i;
  }
}

}  // namespace
