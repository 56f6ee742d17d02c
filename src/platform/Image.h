#pragma once
// An interface image: a sprite tinted by the colour (a plain rectangle without a sprite),
// optionally filled only in part.

#include <memory>

#include "platform/Graphic.h"
#include "platform/Sprite.h"

enum class ImageType { SIMPLE, SLICED, FILLED };
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };

class Image final : public ComponentOf<Image, Graphic> {
 public:
  std::shared_ptr<Sprite> GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
  float GetFillAmount() const { return fillAmount; }
  void SetFillAmount(float value) { fillAmount = value < 0 ? 0 : (value > 1 ? 1 : value); }

  ImageType type = ImageType::SIMPLE;
  FillMethod fillMethod = FillMethod::HORIZONTAL;
  bool preserveAspect = false;
  float cornerRadius = 0.0f;  // canvas units; rounded corners for plain rectangles

 private:
  std::shared_ptr<Sprite> sprite;
  float fillAmount = 1.0f;
};
