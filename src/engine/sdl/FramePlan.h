#pragma once
// What one frame does with the screen's 3D view: draws it, draws it and holds it, or shows a
// picture an earlier frame kept. Worked out from what is known of the frame alone, with no GL, so
// that every case is tested without a window; Renderer::Draw gathers what is known, makes the
// plan and carries it out.
//
// A plan may need a target the device cannot make. The renderer then notes that target as
// missing and makes the plan again, so every fallback is a case of the plan as well.
//
// A new way for a frame to save work is a new Action: what it depends on a field of Known
// (gathered in Renderer::PlanFrame), its case in Make, its rows in FramePlanTest, and its drawing
// in Renderer::CarryOut.

namespace engine::sdl {

class FramePlan {
 public:
  enum class Action {
    CLEAR,            // no camera draws to the screen: the window is cleared to one colour
    DRAW,             // the screen's cameras are drawn straight into the window
    DRAW_SCALED,      // they are drawn into the smaller target, which is scaled up into the window
    SHOW_SCALED,      // the smaller target, as an earlier frame drew it, is scaled up again
    HOLD,             // they are drawn into the held target, which is kept and shown
    SHOW_HELD,        // the held target, as an earlier frame drew it, is shown again
    SHOW_KEPT_FRAME,  // the whole frame kept over a held view is shown again, the interface with it
    SHOW_PRESENTED,   // the window still shows that frame: nothing is drawn, nothing presented
    REDRAW_REGION,    // the kept frame is shown again, and the held view and the interface are drawn
                      // again within the part of the screen where the interface changed
  };

  // What the renderer knows of a frame before it draws any of the screen's view.
  struct Known {
    bool screenCamera = false;    // some camera draws to the screen
    bool retro = false;           // the first of them draws coarse pixels, into a target of its own
    bool scaled = false;          // the render scale is below 1
    bool holdOn = false;          // a still view may be held (Renderer::SetHoldStillView)
    bool viewCanBeHeld = false;   // nothing the view's key leaves out moves: particles, cameras into textures
    bool sameView = false;        // the view's key is the last frame's; only built when ComparesView
    bool heldValid = false;       // the held (or the smaller) target shows the view of the last frame's key
    bool frameKept = false;       // the kept frame shows that view under the last frame's interface
    bool interfaceStill = false;  // the interface draws just what it drew the frame before
    bool interfaceInRegion = false;  // it does not, but differs only within a part of the screen
                                     // (quads that moved, pictures that cameras drew again)
    bool windowShowsLast = false;  // the window shows the last frame drawn (it was presented, and
                                   // nothing has spoilt the window's picture since)
    bool noFrameCopies = false;    // the window takes no copies (a browser's canvas): no frame is
                                   // kept, and a still screen is shown again by the window alone
    bool scaledTargetMissing = false;  // the smaller target cannot be made: the view is drawn at full size
    bool heldTargetMissing = false;    // the held target cannot be made: the view is drawn every frame
  };

  // True when the view may be held: only then is its key worth building and comparing.
  static bool ComparesView(const Known& known);
  static FramePlan Make(const Known& known);

  // The drawing of the plan needs the smaller target, or the held one.
  bool NeedsScaledTarget() const { return action == Action::DRAW_SCALED || action == Action::SHOW_SCALED; }
  bool NeedsHeldTarget() const { return action == Action::HOLD; }
  // The frame shows a view held from an earlier frame instead of drawing it.
  bool ShowsHeldView() const;
  // Once the interface is drawn over this frame, the whole frame is worth keeping
  // (Renderer::KeepFrame): it shows a held view and was not itself the kept frame.
  // A frame that redraws a region keeps that region.
  bool KeepsFrame() const {
    return action == Action::SHOW_HELD || action == Action::SHOW_SCALED || action == Action::REDRAW_REGION;
  }
  // Nothing of the frame is drawn over the screen's view: it shows a whole frame kept before.
  bool ShowsWholeFrame() const { return action == Action::SHOW_KEPT_FRAME || action == Action::SHOW_PRESENTED; }

  Action action = Action::CLEAR;
  bool heldValid = false;  // after this frame: the held (or the smaller) target shows the view
  bool frameKept = false;  // after this frame: the kept frame still shows it with the interface
};

}  // namespace engine::sdl
