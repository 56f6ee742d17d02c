// A row of stars shows the first n filled and the rest empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "menus/StarManager.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class StarManagerTest : public EngineTest {};

TEST_F(StarManagerTest, FillsTheFirstStarsAndEmptiesTheRest) {
  SceneObject& row = SceneObject::Create("_Stars");
  StarManager& stars = row.AddComponent<StarManager>();
  stars.emptyStar = std::make_shared<Sprite>(nullptr, "empty");
  stars.filledStar = std::make_shared<Sprite>(nullptr, "filled");
  std::vector<Image*> images;
  // Each image is remembered in images as well as handed to the row, so the check reads the
  // pictures from the scene and not through the StarManager.
  for (int i = 0; i < 3; ++i) {
    images.push_back(&SceneObject::Create("Star", &row.GetTransform()).AddComponent<Image>());
    stars.stars.emplace_back(*images.back());
  }
  const auto shown = [&] {
    std::string pictures;
    // Sprites are compared by identity: whatever is not the filled sprite counts as empty.
    for (const Image* image : images) pictures += image->GetSprite() == stars.filledStar ? 'F' : 'e';
    return pictures;
  };
  // All steps run on the same row, so later fills must undo earlier ones: -1 empties the three
  // stars that 7 filled.
  const std::pair<int, const char*> cases[] = {{0, "eee"}, {1, "Fee"}, {2, "FFe"}, {3, "FFF"}, {7, "FFF"}, {-1, "eee"}, {1, "Fee"}};
  for (const auto& [fill, expected] : cases) {
    stars.FillStars(fill);
    EXPECT_EQ(shown(), expected) << fill;
    // The count is that of stars really filled, so a fill of 7 gives 3.
    EXPECT_EQ(stars.CountFilledStars(), std::count(expected, expected + 3, 'F')) << fill;
  }
}

}  // namespace
