#pragma once
// A picture for interface images: a texture (or a part of one) with an optional nine-slice border.

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Texture.h"

class Sprite {
 public:
  Sprite(std::shared_ptr<Texture> texture, std::string name = {}) : texture(std::move(texture)), name(std::move(name)) {}

  std::shared_ptr<Texture> texture;
  std::string name;
  Vec4 border{0.0f};  // left, top, right, bottom in texture pixels, for sliced images
};
