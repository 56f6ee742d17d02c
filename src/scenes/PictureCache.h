#pragma once
// The interface's pictures painted by code (Sprites::Draw), kept as files in a folder of the data
// folder so that a start after the first reads them instead of painting them again. A kept
// picture is used only when it was written by the same version of the game and its shade still
// gives the colours it gave at a few probe points; otherwise it is painted again and kept anew.
// Without a folder (tests, the page) nothing is kept.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Texture.h"

class PictureCache {
 public:
  // Keeps pictures in folder (made when first written), for this version of the game; an empty
  // folder keeps none.
  static void SetFolder(std::string folder, std::string version);
  static const std::string& GetFolder();
  // Fills texture with the kept picture of that name, if one matches its size, the version and
  // the probe colours; false (the texture untouched) otherwise.
  static bool Load(Texture& texture, const std::vector<float>& probe);
  // Keeps the texture's pixels with the probe colours of its shade; a failure to write is logged
  // and changes nothing else.
  static void Store(const Texture& texture, const std::vector<float>& probe);

 private:
  static std::string PathOf(const Texture& texture);
};
