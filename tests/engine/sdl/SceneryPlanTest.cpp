// The plan of the kept scenery, without GL: scenery is kept only once it has stayed the same for
// two frames, a view starts from it while it stays so, and anything that makes keeping impossible
// draws the view whole.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/sdl/SceneryPlan.h"

namespace engine::sdl {

std::ostream& operator<<(std::ostream& out, SceneryPlan::Use use) {
  constexpr const char* NAMES[] = {"NONE", "KEEP", "KEPT"};
  return out << NAMES[static_cast<int>(use)];
}

}  // namespace engine::sdl

namespace {

using engine::sdl::SceneryPlan;
using Use = SceneryPlan::Use;

SceneryPlan::Known Known(bool canKeep, bool stillItems, bool sameScenery, bool sceneryKept, bool targetMissing = false) {
  return {.canKeep = canKeep, .stillItems = stillItems, .sameScenery = sameScenery, .sceneryKept = sceneryKept, .targetMissing = targetMissing};
}

TEST(SceneryPlanTest, EachStateOfTheSceneryHasItsPlan) {
  struct Case {
    const char* name;
    SceneryPlan::Known known;
    Use use;
    bool sceneryKept;
  };
  const std::vector<Case> cases = {
      {"keeping impossible, the scenery kept and unchanged", Known(false, true, true, true), Use::NONE, false},
      {"nothing stands still", Known(true, false, true, true), Use::NONE, false},
      {"scenery that changed", Known(true, true, false, false), Use::NONE, false},
      {"scenery that changed under the kept picture of it", Known(true, true, false, true), Use::NONE, false},
      {"its second frame unchanged", Known(true, true, true, false), Use::KEEP, false},
      {"unchanged and kept", Known(true, true, true, true), Use::KEPT, true},
      {"its second frame unchanged, no target for it", Known(true, true, true, false, true), Use::NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SceneryPlan plan = SceneryPlan::Make(c.known);
    EXPECT_EQ(plan.use, c.use);
    EXPECT_EQ(plan.sceneryKept, c.sceneryKept);
    EXPECT_EQ(plan.NeedsTarget(), c.use == Use::KEEP);
  }
}

TEST(SceneryPlanTest, AStillCameraKeepsItsSceneryAndAMovingOneNeverPaysForIt) {
  bool kept = false;
  const auto next = [&kept](bool same) {
    const SceneryPlan plan = SceneryPlan::Make(Known(true, true, same, kept));
    kept = plan.sceneryKept || plan.use == Use::KEEP;  // the renderer's copy into the kept scenery
    return plan.use;
  };
  EXPECT_EQ(next(false), Use::NONE) << "the first frame: nothing to compare with";
  EXPECT_EQ(next(true), Use::KEEP);
  EXPECT_EQ(next(true), Use::KEPT);
  EXPECT_EQ(next(true), Use::KEPT);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(next(false), Use::NONE) << "a camera that moves every frame";
  EXPECT_EQ(next(true), Use::KEEP) << "it stopped";
}

}  // namespace
