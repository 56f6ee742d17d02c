// The render scale: the 3D view drawn at a fraction of the window's pixels and scaled up, the
// interface still drawn at every pixel over it.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "FrontEndFixture.h"
#include "SceneBuilders.h"

namespace {

bool Reddish(const Picture::Pixel& p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }

class RenderScaleTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    fixture::MakeSunAndSky();
    fixture::MakeCamera({0.0f, 4.0f, -8.0f}, {20.0f, 0.0f, 0.0f}, true);
    fixture::MakeRoad(5, 60.0f);
    fixture::MakeMesh("Box", MeshBuilder::Box({2, 2, 2}), fixture::SolidMaterial(ShaderKind::UNLIT, Color::Red()), {0, 1, 6});
    SceneObject& canvas = fixture::MakeCanvas();
    fixture::MakeText(canvas, "Label", {0.5f, 0.0f}, {600, 120}, "Score 1,234", 64.0f);
  }
  Picture DrawAt(float scale) {
    frontEnd.SetRenderScale(scale);
    FrameAndRender();
    return Capture();
  }
};

TEST_F(RenderScaleTest, HalfScaleShowsTheSameViewWithAFullResolutionInterface) {
  const Picture full = DrawAt(1.0f);
  const Picture half = DrawAt(0.5f);
  // The box covers the same part of the screen, give or take its blurred edge.
  const int fullRed = full.Count(Reddish), halfRed = half.Count(Reddish);
  ASSERT_GT(fullRed, 500);
  EXPECT_NEAR(halfRed, fullRed, fullRed * 0.1);
  // The view is coarser: neighbouring pixel pairs repeat where the full view has detail.
  int sameAsRight = 0, fullSameAsRight = 0;
  for (int y = HEIGHT / 2; y < HEIGHT; ++y) {
    for (int x = 0; x + 1 < WIDTH; x += 2) {
      const auto same = [&](const Picture& p) {
        const Picture::Pixel a = p.At(x, y), b = p.At(x + 1, y);
        return a.r == b.r && a.g == b.g && a.b == b.b;
      };
      sameAsRight += same(half);
      fullSameAsRight += same(full);
    }
  }
  EXPECT_NE(sameAsRight, fullSameAsRight);
  // The interface is drawn at every pixel, over whatever the view shows beneath it.
  int glyphs = 0, differing = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = WIDTH / 2 - 150; x < WIDTH / 2 + 150; ++x) {
      const Picture::Pixel a = full.At(x, y), b = half.At(x, y);
      if (a.r > 240 && a.g > 240 && a.b > 240) {
        ++glyphs;
        if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differing;
      }
    }
  }
  EXPECT_GT(glyphs, 200);
  EXPECT_EQ(differing, 0) << "glyph pixels that changed with the render scale";
}

TEST_F(RenderScaleTest, ScaleIsKeptWithinItsRange) {
  frontEnd.SetRenderScale(0.01f);
  FrameAndRender();
  EXPECT_GT(Capture().Count(Reddish), 100) << "a quarter of the pixels is the least";
  const Picture full = DrawAt(1.0f);
  const Picture over = DrawAt(3.0f);
  EXPECT_EQ(over.rgba, full.rgba) << "more than every pixel is every pixel";
}

struct BudgetCase {
  int width, height;
  bool highDensity;
  float share;
};

// The share keeps a high-density screen's 3D view to the pixels of 1280x720, whatever its shape.
TEST(PixelBudgetTest, AHighDensityScreenDrawsItsViewAtMostAtThePixelsOf1280x720) {
  const BudgetCase cases[] = {
      {1170, 2532, true, 0.5578f},   // 390x844 points at three pixels each, upright
      {2532, 1170, true, 0.5578f},   // turned
      {2560, 1440, true, 0.5f},      // 1280x720 points at two pixels each
      {1280, 720, true, 1.0f},       // within the budget
      {800, 600, true, 1.0f},
      {1920, 1080, false, 1.0f},     // a plain desktop window keeps every pixel
      {3840, 2160, false, 1.0f},
  };
  for (const BudgetCase& c : cases) {
    const float share = engine::sdl::FrontEnd::PixelBudgetShare(c.width, c.height, c.highDensity);
    EXPECT_NEAR(share, c.share, 1e-3f) << c.width << "x" << c.height << (c.highDensity ? " high density" : "");
    if (c.highDensity) {
      EXPECT_LE(c.width * share * c.height * share, 1280.0 * 720.0 * 1.001);
    }
  }
}

// A view copied up pixel for pixel is drawn at the largest whole fraction of the screen that keeps
// to the share asked for: never more pixels than the budget, never a fraction between two.
TEST(PixelBudgetTest, AViewCopiedPixelForPixelIsDrawnAtAWholeFractionWithinTheShare) {
  const std::pair<float, float> cases[] = {
      {1.0f, 1.0f},       {1.5f, 1.0f},     {0.99f, 0.5f},         {0.5578f, 0.5f},  // 390x844 at three pixels each
      {0.5f, 0.5f},       {0.49999f, 0.5f}, {0.4999f, 1.0f / 3},   {0.34f, 1.0f / 3},
      {0.2789f, 0.25f},   {0.25f, 0.25f},
  };
  for (const auto& [share, whole] : cases) {
    EXPECT_FLOAT_EQ(engine::sdl::FrontEnd::WholePixelShare(share), whole) << share;
  }
}

}  // namespace
