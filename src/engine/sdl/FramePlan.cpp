#include "engine/sdl/FramePlan.h"

namespace engine::sdl {

bool FramePlan::ComparesView(const Known& known) {
  // The coarse picture of the retro effect is drawn anew each frame: it has no held copy.
  return known.holdOn && known.screenCamera && !known.retro && known.viewCanBeHeld;
}

FramePlan FramePlan::Make(const Known& known) {
  const bool holdable = ComparesView(known);
  const bool still = holdable && known.sameView;
  FramePlan plan;
  // A view that changed lets every picture kept of it go, and a kept frame goes as well when the
  // interface over it changed.
  plan.heldValid = still && known.heldValid;
  const bool frameStill = plan.heldValid && known.frameKept && known.interfaceStill;
  // A frame whose interface changed in a part of the screen only keeps that part anew.
  const bool frameInRegion = plan.heldValid && known.frameKept && !known.interfaceStill && known.interfaceInRegion;
  plan.frameKept = frameStill || frameInRegion;
  // The kept frame is what the window shows already when the last frame was presented: then not
  // even the copy is needed.
  const Action showKept = frameInRegion          ? Action::REDRAW_REGION
                          : known.windowShowsLast ? Action::SHOW_PRESENTED
                                                  : Action::SHOW_KEPT_FRAME;
  // Where no frame can be kept, one that draws just what the last frame drew is left as the window
  // shows it.
  const bool repeatsShownFrame = known.noFrameCopies && still && known.interfaceStill && known.windowShowsLast;
  if (!known.screenCamera) {
    plan.action = Action::CLEAR;
  } else if (repeatsShownFrame) {
    plan.action = Action::SHOW_PRESENTED;
  } else if (known.scaled && !known.retro && !known.scaledTargetMissing) {
    // Drawn smaller, the view is held in the smaller target itself, from the frame that drew it.
    plan.action = plan.heldValid ? (plan.frameKept ? showKept : Action::SHOW_SCALED) : Action::DRAW_SCALED;
    plan.heldValid = plan.heldValid || holdable;
  } else if (plan.heldValid) {
    plan.action = plan.frameKept ? showKept : Action::SHOW_HELD;
  } else if (still && !known.heldTargetMissing) {
    // Held once it has shown the same for two frames, so that a view that changes every frame
    // never pays for the held copy.
    plan.action = Action::HOLD;
    plan.heldValid = true;
  } else {
    plan.action = Action::DRAW;
  }
  return plan;
}

bool FramePlan::ShowsHeldView() const {
  return action == Action::SHOW_HELD || action == Action::SHOW_SCALED || action == Action::REDRAW_REGION || ShowsWholeFrame();
}

}  // namespace engine::sdl
