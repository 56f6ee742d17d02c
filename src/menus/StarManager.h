#pragma once
// A row of stars: the first n filled, the others empty.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Sprite.h"

class StarManager final : public ComponentOf<StarManager> {
 public:
  // Scene settings: the star images in order, and the two pictures.
  std::vector<Ref<Image>> stars;
  std::shared_ptr<Sprite> emptyStar;
  std::shared_ptr<Sprite> filledStar;

  // Image i shows the filled star when i < starsToFill, otherwise the empty one.
  void FillStars(int starsToFill);
  // Stars shown filled now (for the driver and tests).
  int CountFilledStars() const;
};
