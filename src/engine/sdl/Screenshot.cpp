/*
 * Checks a buffer of RGBA bytes and writes it as a PNG through stb_image_write, whose functions
 * are compiled in here as statics.
 */
#include "engine/sdl/Screenshot.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/Log.h"

namespace engine::sdl {

bool Screenshot::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The signs are tested first, so the size is not computed from a negative width. A 2 by 2
  // picture needs 16 bytes; surplus bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    Log::Error("FrontEnd: no frame to write to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("FrontEnd: cannot write the screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace engine::sdl
