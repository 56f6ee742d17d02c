#pragma once
// PNG files of captured frames (stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

class Screenshot {
 public:
  // Writes RGBA rows from the top; false with a log line when the file cannot be written.
  static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
};

}  // namespace engine::sdl
