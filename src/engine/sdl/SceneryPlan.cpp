#include "engine/sdl/SceneryPlan.h"

namespace engine::sdl {

SceneryPlan SceneryPlan::Make(const Known& known) {
  SceneryPlan plan;
  const bool same = known.canKeep && known.stillItems && known.sameScenery;
  plan.sceneryKept = same && known.sceneryKept;
  if (plan.sceneryKept) {
    plan.use = Use::KEPT;
  } else if (same && !known.targetMissing) {
    // Kept once it has stayed the same for two frames, so that a camera that moves every frame
    // never pays for keeping it.
    plan.use = Use::KEEP;
  }
  return plan;
}

}  // namespace engine::sdl
