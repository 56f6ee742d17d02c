#pragma once
// Opens the real front end (SDL's offscreen video driver and Mesa's software GL, no display
// needed) over a fresh headless engine and game state, and reads back what it drew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sdl/FrontEnd.h"
#include "platform/Math.h"
#include "support/EngineFixture.h"

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top

  struct Pixel {
    int r, g, b;
  };
  Pixel At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  std::size_t DistinctColors(int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = width;
    if (y1 < 0) y1 = height;
    std::set<std::uint32_t> colors;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Pixel p = At(x, y);
        colors.insert(static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b));
      }
    }
    return colors.size();
  }
  // Pixels where the predicate holds, with their mean position.
  template <class Predicate>
  int Count(Predicate predicate, Vec2* mean = nullptr) const {
    int count = 0;
    Vec2 sum{0.0f};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (predicate(At(x, y))) {
          ++count;
          sum += Vec2(static_cast<float>(x), static_cast<float>(y));
        }
      }
    }
    if (mean && count) *mean = sum / static_cast<float>(count);
    return count;
  }
  // Pixels where the predicate holds inside a rectangle (in pixels, from the top left), the part
  // of it off the picture left out.
  template <class Predicate>
  int CountIn(const Rect& rect, Predicate predicate) const {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(height, static_cast<int>(rect.y + rect.height)); ++y) {
      for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(width, static_cast<int>(rect.x + rect.width)); ++x) {
        if (predicate(At(x, y))) ++count;
      }
    }
    return count;
  }
};

class FrontEndTest : public GameTest {
 protected:
  static constexpr int WIDTH = 640;
  static constexpr int HEIGHT = 360;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameTest::SetUp();
    engine::sdl::WindowOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    ASSERT_TRUE(frontEnd.Open(options)) << "the offscreen window did not open";
  }

  void TearDown() override {
    frontEnd.Close();
    GameTest::TearDown();
  }

  // Runs a frame (which lays out the interface) and draws it.
  void FrameAndRender(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      frontEnd.PumpEvents();
      engine::Engine::Frame(FRAME);
      frontEnd.Render();
    }
  }

  Picture Capture() {
    Picture picture;
    EXPECT_TRUE(frontEnd.CaptureFrame(picture.rgba, picture.width, picture.height));
    return picture;
  }

  // Keeps a picture for people to look at.
  void Keep(const std::string& name) {
    std::filesystem::create_directories(SWERVE_TEST_OUTPUT_DIR);
    EXPECT_TRUE(frontEnd.SaveScreenshot(std::string(SWERVE_TEST_OUTPUT_DIR) + "/" + name + ".png"));
  }

  engine::sdl::FrontEnd frontEnd;
};
