/*
 * Shows a count by swapping star sprites, and reads it back from those sprites.
 */
#include "menus/StarManager.h"

void StarManager::FillStars(int starsToFill) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // Compared as signed numbers, so a negative count empties the row.
    if (Image* star = stars[i].Get()) star->SetSprite(static_cast<int>(i) < starsToFill ? filledStar : emptyStar);
  }
}

int StarManager::CountFilledStars() const {
  int filled = 0;
  for (const Ref<Image>& star : stars) {
    if (const Image* image = star.Get(); image && image->GetSprite() && image->GetSprite() == filledStar) ++filled;
  }
  return filled;
}
