#pragma once
// An interface element that shows a texture as it is, for example what a camera renders into.

#include <memory>

#include "platform/Graphic.h"
#include "platform/Texture.h"

class RawImage final : public ComponentOf<RawImage, Graphic> {
 public:
  std::shared_ptr<Texture> texture;
};
