// The bare program alone, as a whole process: SDL2 and OpenGL ES 3 started, the 165 cubes and the
// line of text of the render benchmark's bare scene drawn once into a window and presented, and,
// with a file named, that frame written as a PNG, as the game's --screenshot FILE --frames 1 does.
// Timed from outside beside the game, it is the yardstick of the game's start-up and of its peak
// memory with a window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BareScene.h"
#include "engine/sdl/Screenshot.h"

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bare::BareScene scene;
  if (std::string error = scene.Open(1280, 720, std::string(SWERVE_ASSET_DIR) + "/DejaVuSans-Bold.ttf"); !error.empty()) {
    std::fprintf(stderr, "bare_program: %s\n", error.c_str());
    return 1;
  }
  scene.Frame();
  if (argc < 2) return 0;
  std::vector<unsigned char> pixels = scene.ReadFrame();
  std::vector<unsigned char> rows(pixels.size());
  const std::size_t row = 1280 * 4;
  for (std::size_t y = 0; y < 720; ++y) std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * (719 - y)), row, rows.begin() + static_cast<std::ptrdiff_t>(row * y));
  return engine::sdl::Screenshot::WritePng(argv[1], rows, 1280, 720) ? 0 : 1;
}
