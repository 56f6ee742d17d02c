#pragma once
// How the screen's view uses the picture kept of the scenery that stands still (the items marked
// MeshRenderer::standsStill, with the sky): draws the view whole, draws and keeps the scenery, or
// starts from the kept scenery and draws only what moves. Worked out from what is known of the
// frame alone, with no GL, like FramePlan; Renderer::DrawCamera carries it out.

namespace engine::sdl {

class SceneryPlan {
 public:
  enum class Use {
    NONE,  // the view is drawn whole
    KEEP,  // the still scenery and the sky are drawn and kept, then what moves is drawn over them
    KEPT,  // the view starts from the kept scenery, and only what moves is drawn
  };

  // What the renderer knows of the view before it draws it.
  struct Known {
    bool canKeep = false;        // keeping is on, the window takes copies of its colour and depth, and
                                 // no camera draws into a texture a still material might show
    bool stillItems = false;     // the view shows an item that stands still (the key is built only when canKeep)
    bool sameScenery = false;    // the scenery's key is the last frame's
    bool sceneryKept = false;    // the kept scenery shows the scenery of the last frame's key
    bool targetMissing = false;  // the kept scenery's target cannot be made
  };

  static SceneryPlan Make(const Known& known);

  // The drawing of the plan needs the kept scenery's target.
  bool NeedsTarget() const { return use == Use::KEEP; }

  Use use = Use::NONE;
  bool sceneryKept = false;  // after planning: the kept scenery still shows the scenery (KEEP sets it once copied)
};

}  // namespace engine::sdl
