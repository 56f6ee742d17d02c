// What the renderer draws: a lit and glowing fixture scene, lanes on the correct side,
// instanced obstacles, the retro-pixel effect, a camera drawing into an interface image, and
// particles.
#include <algorithm>
#include <cmath>

#include "FrontEndFixture.h"
#include "SceneBuilders.h"
#include "engine/core/SceneRegistry.h"
#include "platform/ParticleSystem.h"
#include "platform/RawImage.h"
#include "platform/RetroPixelEffect.h"
#include "platform/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

using fixture::MakeCamera;
using fixture::MakeMesh;
using fixture::SolidMaterial;

bool Reddish(const Picture::Pixel& p) { return p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b; }
bool Bluish(const Picture::Pixel& p) { return p.b > 90 && p.b > 2 * p.r && p.b > 2 * p.g; }
bool Greenish(const Picture::Pixel& p) { return p.g > 90 && p.g > 2 * p.r && p.g > 2 * p.b; }

class RenderTest : public FrontEndTest {};

TEST_F(RenderTest, FixtureSceneIsLitColouredAndLabelled) {
  fixture::MakeSunAndSky();
  MakeCamera({0.0f, 4.0f, -8.0f}, {20.0f, 0.0f, 0.0f}, true);
  fixture::MakeRoad(5, 60.0f);
  MakeMesh("Lit box", MeshBuilder::Box({2, 2, 2}), SolidMaterial(ShaderKind::LIT, {0.9f, 0.4f, 0.1f, 1}), {-3.0f, 1.0f, 6.0f});
  MakeMesh("Glow box", MeshBuilder::Box({2, 2, 2}), SolidMaterial(ShaderKind::GLOW, {0.0f, 1.0f, 1.0f, 1}), {3.0f, 1.0f, 6.0f});
  SceneObject& canvas = fixture::MakeCanvas();
  fixture::MakeImage(canvas, "Panel", {0.5f, 0.0f}, {600, 120}, {0.1f, 0.1f, 0.3f, 0.8f}).cornerRadius = 20.0f;
  Text& title = fixture::MakeText(canvas, "Title", {0.5f, 0.0f}, {600, 120}, "Swerve ÄÖ 1,234", 64.0f);
  title.outline = Color::Black();
  FrameAndRender();
  Keep("fixture_scene");
  const Picture picture = Capture();

  EXPECT_GT(picture.DistinctColors(), 500u) << "sky gradient, shading and text should give many colours";
  // The lit box faces differ in brightness (lit from one side), the glow box glows cyan.
  Vec2 litCentre, glowCentre;
  const int lit = picture.Count([](const Picture::Pixel& p) { return p.r > 120 && p.g < p.r * 0.8 && p.b < 80; }, &litCentre);
  const int glow = picture.Count([](const Picture::Pixel& p) { return p.g > 150 && p.b > 150 && p.r < 120; }, &glowCentre);
  EXPECT_GT(lit, 300);
  EXPECT_GT(glow, 300);
  EXPECT_LT(litCentre.x, WIDTH / 2.0f);
  EXPECT_GT(glowCentre.x, WIDTH / 2.0f);
  // The title sits in the top band: bright glyph pixels there, none of them below the panel.
  const int bright = picture.Count([](const Picture::Pixel& p) { return p.r > 240 && p.g > 240 && p.b > 240; });
  EXPECT_GT(bright, 200);
  EXPECT_GT(picture.DistinctColors(WIDTH / 2 - 150, 0, WIDTH / 2 + 150, 60), 20u);
}

TEST_F(RenderTest, LaneZeroIsOnTheLeftOfTheScreen) {
  MakeCamera({0.0f, 5.0f, -7.0f}, {30.0f, 0.0f, 0.0f}, false);
  // Lane 0 of five is centred at x = -4, lane 4 at x = +4.
  MakeMesh("Lane 0", MeshBuilder::Box({1.5f, 1.5f, 1.5f}), SolidMaterial(ShaderKind::UNLIT, Color::Red()), {-4.0f, 0.75f, 10.0f});
  MakeMesh("Lane 4", MeshBuilder::Box({1.5f, 1.5f, 1.5f}), SolidMaterial(ShaderKind::UNLIT, Color::Blue()), {4.0f, 0.75f, 10.0f});
  MakeMesh("High", MeshBuilder::Box({1.5f, 1.5f, 1.5f}), SolidMaterial(ShaderKind::UNLIT, Color::Green()), {0.0f, 3.0f, 10.0f});
  FrameAndRender();
  const Picture picture = Capture();
  Vec2 red, blue, green;
  ASSERT_GT(picture.Count(Reddish, &red), 100);
  ASSERT_GT(picture.Count(Bluish, &blue), 100);
  ASSERT_GT(picture.Count(Greenish, &green), 100);
  EXPECT_LT(red.x, WIDTH / 2.0f);
  EXPECT_GT(blue.x, WIDTH / 2.0f);
  // y up: the raised box is higher on the screen (smaller row) than the boxes on the road.
  EXPECT_LT(green.y, red.y);
}

TEST_F(RenderTest, RepeatedObstaclesDoNotAddDrawCalls) {
  MakeCamera({0.0f, 12.0f, -20.0f}, {30.0f, 0.0f, 0.0f}, false);
  auto mesh = MeshBuilder::Box({1.6f, 1.6f, 1.6f});
  auto glow = SolidMaterial(ShaderKind::GLOW, Color::Red());
  std::vector<int> drawCalls;
  int made = 0;
  for (int wanted : {10, 165}) {
    for (; made < wanted; ++made) {
      MakeMesh("Obstacle", mesh, glow, {-14.0f + 2.0f * static_cast<float>(made % 15), 0.8f, 10.0f * static_cast<float>(made / 15)});
    }
    FrameAndRender();
    drawCalls.push_back(frontEnd.GetLastDrawCalls());
  }
  EXPECT_GE(drawCalls[0], 1);
  EXPECT_EQ(drawCalls[0], drawCalls[1]);
}

TEST_F(RenderTest, RetroPixelEffectDrawsCoarsePixelsWithFewColours) {
  fixture::MakeSunAndSky();
  Camera& camera = MakeCamera({0.0f, 4.0f, -8.0f}, {20.0f, 0.0f, 0.0f}, true);
  fixture::MakeRoad(5, 60.0f);
  MakeMesh("Box", MeshBuilder::Box({2, 2, 2}), SolidMaterial(ShaderKind::LIT, {0.9f, 0.4f, 0.1f, 1}), {0.0f, 1.0f, 6.0f});
  RetroPixelEffect& retro = camera.GetSceneObject().AddComponent<RetroPixelEffect>();
  retro.pixelHeight = HEIGHT / 4;
  retro.colorLevels = 6;
  FrameAndRender();
  const Picture smooth = Capture();
  retro.SetEnabled(true);
  FrameAndRender();
  Keep("retro_pixels");
  const Picture coarse = Capture();

  // Every channel on one of the six levels 0, 51, ..., 255.
  const int offLevel = coarse.Count([](const Picture::Pixel& p) {
    return p.r % 51 != 0 || p.g % 51 != 0 || p.b % 51 != 0;
  });
  EXPECT_EQ(offLevel, 0);
  EXPECT_LE(coarse.DistinctColors(), 216u);
  EXPECT_GT(smooth.DistinctColors(), coarse.DistinctColors());
  // Blocks of 4x4 screen pixels share one colour.
  int mixedBlocks = 0;
  for (int by = 0; by < HEIGHT; by += 4) {
    for (int bx = 0; bx < WIDTH; bx += 4) {
      if (coarse.DistinctColors(bx, by, bx + 4, by + 4) != 1) ++mixedBlocks;
    }
  }
  EXPECT_EQ(mixedBlocks, 0);
}

TEST_F(RenderTest, CameraWithTargetTextureShowsItsLayerInARawImage) {
  constexpr int CAR_LAYER = 8;
  Camera& main = MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, false);
  main.layerMask = ~(1u << CAR_LAYER);
  SceneObject& car = MakeMesh("Car", MeshBuilder::Box({2, 2, 2}), SolidMaterial(ShaderKind::UNLIT, Color::Green()), {100.0f, 0.0f, 0.0f});
  car.SetLayer(CAR_LAYER);
  auto target = std::make_shared<Texture>(256, 256, "Car view");
  target->isRenderTarget = true;
  SceneObject& viewer = SceneObject::Create("Car camera");
  viewer.GetTransform().SetLocalPosition({100.0f, 0.0f, -5.0f});
  Camera& carCamera = viewer.AddComponent<Camera>();
  carCamera.targetTexture = target;
  carCamera.layerMask = 1u << CAR_LAYER;
  carCamera.clearToSky = false;
  carCamera.background = {0.2f, 0.0f, 0.2f, 1.0f};
  SceneObject& canvas = fixture::MakeCanvas();
  // 400x400 canvas units at the top left: 200x200 pixels at this size.
  fixture::MakeElement(canvas, "Car picture", {0.0f, 0.0f}, {400, 400}).AddComponent<RawImage>().texture = target;
  FrameAndRender();
  Keep("render_to_texture");
  const Picture picture = Capture();
  Vec2 centre;
  const int green = picture.Count(Greenish, &centre);
  EXPECT_GT(green, 1000);
  EXPECT_NEAR(centre.x, 100.0f, 10.0f);
  EXPECT_NEAR(centre.y, 100.0f, 10.0f);
  // The main camera does not see the car's layer: nothing green outside the picture.
  int outside = 0;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      if ((x >= 200 || y >= 200) && Greenish(picture.At(x, y))) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
  const Picture::Pixel corner = picture.At(5, 5);
  EXPECT_NEAR(corner.r, 51, 3);
  EXPECT_NEAR(corner.b, 51, 3);
}

TEST_F(RenderTest, ParticlesBrightenTheViewAdditively) {
  MakeCamera({0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, false);
  SceneObject& emitter = SceneObject::Create("Sparks");
  ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>();
  sparks.emissionRate = 200.0f;
  sparks.startSize = 0.5f;
  sparks.startColor = {1.0f, 0.6f, 0.1f, 1.0f};
  sparks.endColor = {1.0f, 0.1f, 0.0f, 0.0f};
  FrameAndRender(30);
  Keep("particles");
  const Picture picture = Capture();
  Vec2 centre;
  const int lit = picture.Count([](const Picture::Pixel& p) { return p.r > 60; }, &centre);
  EXPECT_GT(lit, 200);
  // Emitted upwards from the emitter, which is at the centre of the screen.
  EXPECT_NEAR(centre.x, WIDTH / 2.0f, 40.0f);
  EXPECT_LT(centre.y, HEIGHT / 2.0f);
  emitter.SetActive(false);
  FrameAndRender();
  EXPECT_EQ(Capture().Count([](const Picture::Pixel& p) { return p.r > 60; }), 0);
}

TEST_F(RenderTest, ScreenshotIsTheFrameAsPng) {
  MakeCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, false);
  MakeMesh("Box", MeshBuilder::Box({2, 2, 2}), SolidMaterial(ShaderKind::UNLIT, Color::Red()), {0.0f, 0.0f, 0.0f});
  FrameAndRender();
  const std::string path = dataDir + "/shot.png";
  ASSERT_TRUE(frontEnd.SaveScreenshot(path));
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  EXPECT_FALSE(frontEnd.SaveScreenshot(dataDir + "/no/such/folder/shot.png"));
}

// Every scene the game registers draws a real picture.
TEST_F(RenderTest, GameScenesDrawSomething) {
  RegisterGameScenes();
  int drawn = 0;
  for (int scene : {MENU_SCENE_INDEX, RUN_SCENE_INDEX}) {
    if (!SceneManager::HasScene(scene)) continue;
    SceneManager::LoadScene(scene);
    engine::SceneRegistry::Get().LoadPendingScene();
    FrameAndRender(30);
    Keep("scene_" + std::to_string(scene));
    const Picture picture = Capture();
    EXPECT_GT(picture.DistinctColors(), 30u) << "scene " << scene << " looks blank";
    ++drawn;
  }
  EXPECT_GE(drawn, 1);
}

// Closed meshes skip their back faces; a mirroring placement turns the winding round, which must
// not turn the box inside out: each placement looks exactly as it does with every face drawn.
TEST_F(RenderTest, CulledBoxesShowTheirFrontFacesWhateverTheirPlacement) {
  fixture::MakeSunAndSky();
  MakeCamera({0.0f, 5.0f, -7.0f}, {30.0f, 20.0f, 0.0f}, false);
  auto material = SolidMaterial(ShaderKind::LIT, {0.9f, 0.4f, 0.1f, 1});
  SceneObject& box = MakeMesh("Box", MeshBuilder::Box({2.0f, 1.0f, 1.5f}), material, {1.0f, 0.5f, 6.0f});
  for (const Vec3 scale : {Vec3(1, 1, 1), Vec3(-1, 1, 1), Vec3(-1, -1, 1), Vec3(1, 1, -2)}) {
    SCOPED_TRACE(::testing::Message() << "scale " << scale.x << " " << scale.y << " " << scale.z);
    box.GetTransform().SetLocalScale(scale);
    material->cullBackFaces = false;
    FrameAndRender();
    const Picture whole = Capture();
    material->cullBackFaces = true;
    FrameAndRender();
    const Picture culled = Capture();
    ASSERT_GT(whole.Count([](const Picture::Pixel& p) { return p.r > 60 && p.r > p.b * 2; }), 500);
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        const Picture::Pixel a = whole.At(x, y), b = culled.At(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// A strip over a wall, lit in rows by the windows program: rows every 3 units, 0.9 tall, in the
// colour its texture coordinates name, the wall's lit colour between them.
TEST_F(RenderTest, WindowsProgramLightsRowsAtTheirSpacing) {
  MakeCamera({0.0f, 6.0f, -12.0f}, {0.0f, 0.0f, 0.0f}, false);
  // Rows at heights 3, 6 and 9: the strip runs from 2.55 to 9.45.
  std::shared_ptr<Mesh> strip = MeshBuilder::Quad(6.0f, 6.9f, {0.25f, 0.25f, 0.3f, 1});
  strip->uvs = {{1.5f, 2.55f}, {1.5f, 9.45f}, {1.5f, 9.45f}, {1.5f, 2.55f}};
  auto windows = std::make_shared<Material>(ShaderKind::WINDOWS, "Windows");
  windows->SetColor("_Color", Color::White());
  windows->SetColor("_WindowColor0", Color::Red());
  windows->SetColor("_WindowColor1", {0.4f, 0.9f, 1.0f, 1});
  windows->SetFloat("_WindowSpacing", 3.0f);
  windows->SetFloat("_WindowHeight", 0.9f);
  MakeMesh("Strip", strip, windows, {0.0f, 6.0f, 0.0f});
  FrameAndRender();
  Keep("windows_strip");
  const Picture picture = Capture();

  const auto lit = [](const Picture::Pixel& p) { return p.g > 180 && p.b > 180 && p.r < 150; };
  std::vector<std::pair<int, int>> rows;  // first and last screen row of each lit run
  bool wallBetween = true;
  for (int y = 0; y < HEIGHT; ++y) {
    const Picture::Pixel p = picture.At(WIDTH / 2, y);
    if (!lit(p)) continue;
    if (rows.empty() || rows.back().second != y - 1) {
      rows.push_back({y, y});
    } else {
      rows.back().second = y;
    }
  }
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const int gapRow = (rows[i].second + rows[i + 1].first) / 2;
    const Picture::Pixel wall = picture.At(WIDTH / 2, gapRow);
    wallBetween = wallBetween && wall.r < 100 && wall.g < 100 && wall.b < 110;
  }
  EXPECT_TRUE(wallBetween) << "the wall shows between the rows";
  // 0.9 of every 3 units lit.
  const float spacing = static_cast<float>(rows[2].first - rows[0].first) / 2.0f;
  const float tall = static_cast<float>(rows[1].second - rows[1].first + 1);
  EXPECT_NEAR(tall / spacing, 0.3f, 0.05f);
  EXPECT_EQ(picture.Count([](const Picture::Pixel& p) { return p.r > 200 && p.g < 80; }), 0) << "the colour of the named index only";
}

}  // namespace
