#pragma once
// An RGBA8 image made by code, or a render target that a camera draws into.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

enum class TextureFilter { LINEAR, NEAREST };
enum class TextureWrap { CLAMP, REPEAT };

class Texture {
 public:
  Texture(int width, int height, std::string name = {});

  const std::string& GetName() const { return name; }
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  void SetPixel(int x, int y, Color color);
  Color GetPixel(int x, int y) const;
  const std::vector<std::uint8_t>& GetPixels() const { return pixels; }
  // All the pixels at once, RGBA rows from the bottom as GetPixels gives them; the size must match.
  void SetPixels(std::vector<std::uint8_t> rgba);
  // Marks the pixels changed so that the renderer uploads them again.
  void Apply() { ++version; }
  unsigned GetVersion() const { return version; }

  TextureFilter filter = TextureFilter::LINEAR;
  TextureWrap wrap = TextureWrap::CLAMP;
  bool mipmaps = false;
  // A render target has no pixels of its own; a camera draws into it.
  bool isRenderTarget = false;

 private:
  std::string name;
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
  unsigned version = 1;
};
