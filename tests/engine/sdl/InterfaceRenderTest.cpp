// How the interface is drawn: control tints, fills, rounded corners, sliced sprites, toggles,
// canvas order, sibling order and text size in pixels.
#include "FrontEndFixture.h"
#include "SceneBuilders.h"
#include "platform/Button.h"
#include "platform/EventSystem.h"
#include "platform/Sprite.h"
#include "platform/Toggle.h"
#include "scenes/Sprites.h"

namespace {

using namespace fixture;

// The interface over a black view; at 640x360 one canvas unit is half a pixel.
class InterfaceRenderTest : public FrontEndTest {
 protected:
  // Adds no event system, so nothing is focused and no focus frame is drawn unless a test creates
  // one.
  void SetUp() override {
    FrontEndTest::SetUp();
    fixture::MakeCamera({0, 0, -10}, {0, 0, 0}, false);
  }
  // Runs a whole frame before the capture, so changes made just before the call are laid out and
  // drawn. Each call also moves the game on by a frame.
  Picture Draw() {
    FrameAndRender();
    return Capture();
  }
};

// Leaves room for small rounding in the drawing: (7, 7, 7) still counts as black, (8, 0, 0) does
// not.
bool IsBlack(const Picture::Pixel& p) { return p.r < 8 && p.g < 8 && p.b < 8; }

TEST_F(InterfaceRenderTest, ButtonImageTakesThePressedTint) {
  SceneObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, "Button", CENTRE, {200, 200}, Color::White());
  Button& button = image.GetSceneObject().AddComponent<Button>();
  EXPECT_EQ(Draw().At(320, 180).r, 255);
  button.SetPressed(true);
  const Picture pressed = Draw();
  // The image is white, so the pixel shows the tint itself. Adding 0.5 before the cast rounds to
  // the nearest step: a tint of 0.5 gives 128, not 127.
  const int expected = static_cast<int>(button.pressedTint.r * 255.0f + 0.5f);
  EXPECT_NEAR(pressed.At(320, 180).r, expected, 1);
  EXPECT_NEAR(pressed.At(320, 180).b, expected, 1);
  // Released first, so that the dimming below can come only from the control being disabled.
  button.SetPressed(false);
  button.interactable = false;
  EXPECT_LT(Draw().At(320, 180).r, 255) << "a disabled control is drawn dimmed";
}

TEST_F(InterfaceRenderTest, TheFocusedControlShowsABrightFrame) {
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  SceneObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, "Button", CENTRE, {200, 200}, Color(0.2f, 0.2f, 0.8f, 1));
  Button& button = image.GetSceneObject().AddComponent<Button>();
  FrameAndRender();  // laid out: 100x100 pixels round the centre, from x 270 to 370
  const Picture focused = Draw();
  ASSERT_EQ(EventSystem::GetCurrent()->GetSelected(), &button);
  // A bright yellow: red and green high, blue low. The button's own colour is about (51, 51, 204)
  // and fails on all three.
  auto isFrame = [](const Picture::Pixel& p) { return p.r > 200 && p.g > 180 && p.b < 140; };
  // Two pixels outside the left edge at 270; the check at x 260 is ten pixels out and must already
  // be clear of the frame.
  EXPECT_TRUE(isFrame(focused.At(268, 180))) << "left of the button";
  EXPECT_TRUE(isFrame(focused.At(320, 231))) << "below the button";
  EXPECT_FALSE(isFrame(focused.At(320, 180))) << "the button itself keeps its colour";
  EXPECT_TRUE(IsBlack(focused.At(260, 180))) << "the frame is thin";
  button.focusable = false;
  EXPECT_TRUE(IsBlack(Draw().At(268, 180))) << "no focus, no frame";
}

TEST_F(InterfaceRenderTest, ADrawnPictureStandsUpright) {
  SceneObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, "Half", CENTRE, {200, 200}, Color::White());
  // White in the upper half of the picture (y up), clear below.
  image.SetSprite(Sprites::Draw("upper-half", 16, [](float, float y) { return y > 0 ? Color::White() : Color::Clear(); }));
  const Picture picture = Draw();  // 100x100 pixels round the centre, rows 130 to 230
  // Captured rows count downwards while the sprite's y points up, so a picture drawn upside down
  // would swap the results at rows 150 and 210.
  EXPECT_EQ(picture.At(320, 150).r, 255) << "the top of the picture is at the top";
  EXPECT_TRUE(IsBlack(picture.At(320, 210)));
}

TEST_F(InterfaceRenderTest, TintReachesTheTargetGraphicOnAnotherObject) {
  SceneObject& canvas = MakeCanvas();
  Image& frame = MakeImage(canvas, "Frame", CENTRE, {200, 200}, Color::White());
  Image& face = MakeImage(frame.GetSceneObject(), "Face", CENTRE, {100, 100}, Color::White());
  Button& button = frame.GetSceneObject().AddComponent<Button>();
  // With no target set, the button tints the image on its own object, as in the pressed tint test;
  // here the tint has to go to the child instead.
  button.targetGraphic = &face;
  button.SetPressed(true);
  const Picture picture = Draw();
  // The face is 50x50 pixels, x 295 to 345 and y 155 to 205, so (275, 135) shows the frame alone.
  EXPECT_EQ(picture.At(275, 135).r, 255) << "the frame is not the target";
  EXPECT_LT(picture.At(320, 180).r, 255) << "the face is the target";
}

struct FillCase {
  FillMethod method;
  float amount;
  // y counts down from the top edge, so {50, 75} is in the lower half.
  Vec2 filledPoint;  // pixels inside the 100x100 square from (270, 130)
  Vec2 emptyPoint;
};

class FillTest : public InterfaceRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, OnlyTheFilledPartIsDrawn) {
  const FillCase& c = GetParam();
  SceneObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, "Gauge", CENTRE, {200, 200}, Color::Green());
  image.type = ImageType::FILLED;
  image.fillMethod = c.method;
  image.SetFillAmount(c.amount);
  const Picture picture = Draw();
  // Turns a point in the square into a screen pixel: {25, 50} becomes (295, 180).
  const auto at = [&](Vec2 p) { return picture.At(270 + static_cast<int>(p.x), 130 + static_cast<int>(p.y)); };
  EXPECT_EQ(at(c.filledPoint).g, 255);
  EXPECT_TRUE(IsBlack(at(c.emptyPoint)));
}

// The points fix the direction of each fill. Horizontal grows from the left: at 0.9 the edge is at
// 90, between 85 and 95. Vertical grows from the bottom. Radial runs clockwise from the top: a
// quarter fills only the upper right, and three quarters leave only the upper left empty.
INSTANTIATE_TEST_SUITE_P(Fills, FillTest,
                         ::testing::Values(FillCase{FillMethod::HORIZONTAL, 0.5f, {25, 50}, {75, 50}},
                                           FillCase{FillMethod::HORIZONTAL, 0.9f, {85, 50}, {95, 50}},
                                           FillCase{FillMethod::VERTICAL, 0.5f, {50, 75}, {50, 25}},
                                           FillCase{FillMethod::RADIAL_360, 0.25f, {75, 25}, {25, 25}},
                                           FillCase{FillMethod::RADIAL_360, 0.25f, {75, 25}, {75, 75}},
                                           FillCase{FillMethod::RADIAL_360, 0.75f, {25, 75}, {25, 25}}));

TEST_F(InterfaceRenderTest, RoundedCornersLeaveTheCornersOut) {
  SceneObject& canvas = MakeCanvas();
  // 40 units are 20 pixels, so the upper left arc is centred on (290, 150). The pixel (271, 131)
  // is about 27 pixels from there and falls outside it, while (320, 131) lies on the straight part
  // of the edge.
  MakeImage(canvas, "Card", CENTRE, {200, 200}, Color::White()).cornerRadius = 40.0f;
  const Picture picture = Draw();
  EXPECT_TRUE(IsBlack(picture.At(271, 131)));
  EXPECT_TRUE(IsBlack(picture.At(368, 228)));
  EXPECT_EQ(picture.At(320, 131).r, 255);
  EXPECT_EQ(picture.At(320, 180).r, 255);
}

TEST_F(InterfaceRenderTest, SlicedSpriteKeepsItsBorderThin) {
  // A 16x16 picture: a red frame 4 pixels wide round a blue middle.
  auto texture = std::make_shared<Texture>(16, 16, "Frame");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Leaves x and y from 4 to 11 blue, a middle of 8x8 pixels.
      const bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
      texture->SetPixel(x, y, border ? Color::Red() : Color::Blue());
    }
  }
  // Smoothing would mix red and blue where they meet and blur the colours checked below.
  texture->filter = TextureFilter::NEAREST;
  auto sprite = std::make_shared<Sprite>(texture);
  // Must match the painted frame, 4 pixels on each side, or the slices would cut through the red
  // or take in some blue.
  sprite->border = {4, 4, 4, 4};
  SceneObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, "Panel", CENTRE, {400, 200}, Color::White());
  image.SetSprite(sprite);
  image.type = ImageType::SLICED;
  const Picture picture = Draw();
  // 400x200 units are 200x100 pixels from (220, 130); the border is 4 units, 2 pixels.
  EXPECT_GT(picture.At(220, 180).r, 200);
  EXPECT_GT(picture.At(320, 131).r, 200);
  // Stretched whole, the red would take 4/16 of the width, 50 of 200 pixels, and reach x 270.
  // Sliced, it ends at 222.
  EXPECT_GT(picture.At(226, 180).b, 200) << "a stretched picture would still be red here";
  EXPECT_GT(picture.At(320, 180).b, 200);
}

TEST_F(InterfaceRenderTest, ToggleShowsItsCheckOnlyWhenOn) {
  SceneObject& canvas = MakeCanvas();
  Image& box = MakeImage(canvas, "Toggle", CENTRE, {200, 200}, {0.2f, 0.2f, 0.2f, 1});
  Image& check = MakeImage(box.GetSceneObject(), "Check", CENTRE, {100, 100}, Color::White());
  Toggle& toggle = box.GetSceneObject().AddComponent<Toggle>();
  toggle.checkGraphic = &check;
  toggle.SetIsOnWithoutNotify(false);
  // The box alone is about 51 in red, well below 100; the white check at the same pixel would give
  // 255.
  EXPECT_LT(Draw().At(320, 180).r, 100);
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_EQ(Draw().At(320, 180).r, 255);
}

TEST_F(InterfaceRenderTest, HigherCanvasesAndLaterSiblingsAreOnTop) {
  // The canvas that belongs on top is made first, so drawing in the order of creation would fail
  // the test.
  SceneObject& top = MakeCanvas(1);
  MakeImage(top, "Red", CENTRE, {200, 200}, Color::Red());
  SceneObject& bottom = MakeCanvas(0);
  MakeImage(bottom, "Blue", CENTRE, {400, 400}, Color::Blue());
  MakeImage(bottom, "Green", {0.0f, 0.0f}, {200, 200}, Color::Green());
  MakeImage(bottom, "White over green", {0.0f, 0.0f}, {100, 100}, Color::White());
  const Picture picture = Draw();
  EXPECT_EQ(picture.At(320, 180).r, 255) << "the red canvas has the higher sorting order";
  EXPECT_EQ(picture.At(320, 180).b, 0);
  // Blue covers y 80 to 280 and red only 130 to 230, so row 90 shows the lower canvas beside the
  // red.
  EXPECT_EQ(picture.At(320, 90).b, 255);
  // Both squares start at the top left corner of the screen, green 100 pixels wide and white 50.
  // At (20, 20) blue tells white from green; (75, 75) is past the white.
  EXPECT_EQ(picture.At(20, 20).b, 255) << "the later sibling covers the earlier one";
  EXPECT_EQ(picture.At(75, 75).g, 255);
}

// Height of the glyph pixels of a text, in screen pixels.
int InkHeight(const Picture& picture) {
  // Starting values for a search that finds nothing: with no ink the result is minus the picture's
  // height, which no check can take for a real text.
  int top = picture.height, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Skips the faint pixels at smoothed edges, which would add a row at the top or bottom.
      if (picture.At(x, y).r > 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // Both end rows count: ink in rows 10 to 12 is 3 high.
  return bottom - top + 1;
}

TEST_F(InterfaceRenderTest, FontSizeIsInCanvasUnits) {
  SceneObject& canvas = MakeCanvas();
  // H is flat at the top and ends on the baseline, so the ink is exactly as high as a capital:
  // about 36.5 of the 50 pixels.
  fixture::MakeText(canvas, "Label", CENTRE, {1000, 400}, "HHH", 100.0f);
  FrameAndRender();
  Keep("text_size");
  // DejaVu Sans capitals are 1493/2048 of the em; the em is 100 units, 50 pixels here.
  EXPECT_NEAR(InkHeight(Capture()), 50.0 * 1493.0 / 2048.0, 2.0);
}

TEST_F(InterfaceRenderTest, BestFitShrinksTextIntoItsRectangle) {
  SceneObject& canvas = MakeCanvas();
  Text& text = fixture::MakeText(canvas, "Label", CENTRE, {200, 60}, "A much too long label", 60.0f);
  // Keeps the 21 characters on one line, so that at full size they run out of the sides of the
  // rectangle.
  text.wrap = false;
  const Picture overflowing = Draw();
  const auto inkOutside = [](const Picture& p) {
    // The rectangle is 100x30 pixels from (270, 165).
    int n = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        // One pixel of slack round the rectangle allows for smoothed glyph edges.
        const bool inside = x >= 269 && x <= 371 && y >= 164 && y <= 196;
        if (!inside && p.At(x, y).r > 60) ++n;
      }
    }
    return n;
  };
  // Proves that the text does overflow without best fit; otherwise finding no ink outside later
  // would show nothing.
  EXPECT_GT(inkOutside(overflowing), 100);
  text.bestFit = true;
  // 4 units are 2 pixels here, low enough that the limit does not stop the shrinking before the
  // text fits.
  text.minFontSize = 4.0f;
  const Picture fitted = Draw();
  EXPECT_EQ(inkOutside(fitted), 0);
  // A text that vanished would also leave no ink outside, so some of it must still be drawn.
  EXPECT_GT(fitted.Count([](const Picture::Pixel& p) { return p.r > 128; }), 30);
}

}  // namespace
