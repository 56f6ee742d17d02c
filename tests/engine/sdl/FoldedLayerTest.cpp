// A plain full-screen layer of the interface (the dim behind a popup) is folded into what lies
// beneath it instead of being blended over the screen: the picture must be the one blending
// would give, pixel for pixel, over the lit 3D view, the sky and the interface drawn before the
// layer, and leave what is drawn after it alone.
#include <algorithm>
#include <cstdlib>

#include "FrontEndFixture.h"
#include "SceneBuilders.h"

namespace {

using namespace fixture;

// The rounding of two 8-bit blends against one computed in floating point.
constexpr int ROUNDING = 2;

class FoldedLayerTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // Every frame here draws its view, so that the view's own programs take the layer.
    frontEnd.SetHoldStillView(false);
    fixture::MakeSunAndSky(0.5f);
    fixture::MakeCamera({0.0f, 4.0f, -8.0f}, {20.0f, 0.0f, 0.0f}, true);
    fixture::MakeRoad(5, 60.0f);
    fixture::MakeMesh("Box", MeshBuilder::Box({2, 2, 2}), fixture::SolidMaterial(ShaderKind::GLOW, {1.0f, 0.2f, 0.6f, 1}), {0, 1, 6});
    SceneObject& hud = MakeCanvas(0);
    MakeImage(hud, "Badge", {0.1f, 0.1f}, {200, 120}, {0.9f, 0.8f, 0.1f, 1.0f});
    fixture::MakeText(hud, "Label", {0.5f, 0.1f}, {600, 100}, "Score 42", 60.0f);
  }

  Picture Draw() {
    FrameAndRender();
    return Capture();
  }

  // Every pixel of after is over blended with c at c.a, within the rounding; outside keeps
  // the pixels of the rectangle (in pixels) that the layer does not reach.
  static void ExpectBlended(const Picture& under, const Picture& after, Color c, Rect untouched = {}) {
    int wrong = 0;
    for (int y = 0; y < under.height; ++y) {
      for (int x = 0; x < under.width; ++x) {
        const Picture::Pixel u = under.At(x, y), p = after.At(x, y);
        const bool inside = untouched.Contains({x + 0.5f, y + 0.5f});
        const auto blend = [&](int channel, float layer) {
          return inside ? channel : static_cast<int>(std::lround(channel * (1.0f - c.a) + layer * 255.0f * c.a));
        };
        if (std::abs(p.r - blend(u.r, c.r)) > ROUNDING || std::abs(p.g - blend(u.g, c.g)) > ROUNDING ||
            std::abs(p.b - blend(u.b, c.b)) > ROUNDING) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ from blending the layer over the screen";
  }
};

TEST_F(FoldedLayerTest, DimLayerGivesThePictureOfBlendingIt) {
  const Picture under = Draw();
  const int drawCalls = frontEnd.GetLastDrawCalls();
  SceneObject& popup = MakeCanvas(5);
  const Color dim{0.1f, 0.0f, 0.2f, 0.55f};
  MakeImage(popup, "Dim", CENTRE, FULL_SCREEN, dim);
  ExpectBlended(under, Draw(), dim);
  EXPECT_EQ(frontEnd.GetLastDrawCalls(), drawCalls) << "the layer costs no draw of its own";
}

TEST_F(FoldedLayerTest, TwoLayersCompose) {
  const Picture under = Draw();
  SceneObject& first = MakeCanvas(5);
  MakeImage(first, "Dim", CENTRE, FULL_SCREEN, {0.0f, 0.0f, 0.0f, 0.5f});
  SceneObject& second = MakeCanvas(6);
  MakeImage(second, "Tint", CENTRE, FULL_SCREEN, {0.6f, 0.1f, 0.1f, 0.5f});
  // Black at a half, then the tint at a half: under * 0.25 + tint * 0.5, which is one layer of
  // (0.4, 0.0667, 0.0667) at 0.75.
  ExpectBlended(under, Draw(), {0.4f, 0.2f / 3.0f, 0.2f / 3.0f, 0.75f});
}

TEST_F(FoldedLayerTest, WhatIsDrawnAfterTheLayerIsNotDimmed) {
  SceneObject& popup = MakeCanvas(5);
  MakeImage(popup, "Dim", CENTRE, FULL_SCREEN, {0.0f, 0.0f, 0.0f, 0.6f});
  // 1280x720 canvas units at 640x360: the panel covers 160x100 pixels in the middle.
  MakeImage(popup, "Panel", CENTRE, {320, 200}, {0.2f, 0.9f, 0.3f, 1.0f});
  const Picture picture = Draw();
  const Picture::Pixel centre = picture.At(WIDTH / 2, HEIGHT / 2);
  EXPECT_NEAR(centre.r, 51, ROUNDING);
  EXPECT_NEAR(centre.g, 230, ROUNDING);
  EXPECT_NEAR(centre.b, 77, ROUNDING);
}

TEST_F(FoldedLayerTest, LayerThatLeavesAnEdgeFreeIsBlendedAsIt) {
  const Picture under = Draw();
  SceneObject& popup = MakeCanvas(5);
  const Color dim{0.0f, 0.0f, 0.0f, 0.5f};
  // From the left edge, 20 canvas units short of the right one: 10 pixels stay as they were.
  MakeImage(popup, "Dim", {0.0f, 0.5f}, {FULL_SCREEN.x - 20.0f, FULL_SCREEN.y}, dim);
  ExpectBlended(under, Draw(), dim, Rect{WIDTH - 10.0f, 0.0f, 10.0f, static_cast<float>(HEIGHT)});
}

}  // namespace
