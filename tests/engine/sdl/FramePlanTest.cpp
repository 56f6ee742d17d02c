// The plan of a frame's 3D view, without GL: which frames draw the view, which hold it, which show
// a held view or the whole kept frame again, and how a target the device cannot make is planned
// around. Each case is what the renderer knows of one frame; the sequences feed each plan's
// outcome into the next frame as the renderer does.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/sdl/FramePlan.h"

namespace engine::sdl {

// It stands in the namespace of FramePlan because GoogleTest finds a printer through the namespace
// of the value's type; a failed comparison then shows DRAW or HOLD instead of a number.
std::ostream& operator<<(std::ostream& out, FramePlan::Action action) {
  // The value of the action is the index, so the names must keep the order of the enum, and an
  // action added there needs its name here or the lookup reads past the array.
  constexpr const char* NAMES[] = {"CLEAR", "DRAW", "DRAW_SCALED", "SHOW_SCALED", "HOLD", "SHOW_HELD", "SHOW_KEPT_FRAME", "SHOW_PRESENTED"};
  return out << NAMES[static_cast<int>(action)];
}

}  // namespace engine::sdl

namespace {

using engine::sdl::FramePlan;
using Action = FramePlan::Action;

// A screen camera whose view may be held, the usual case, with what change sets in it.
FramePlan::Known Holdable(void (*change)(FramePlan::Known&) = nullptr) {
  // Flags set neither here nor by change keep the defaults of Known. The lambdas passed in must
  // capture nothing, since only then do they convert to a plain function pointer.
  FramePlan::Known known;
  known.screenCamera = true;
  known.holdOn = true;
  known.viewCanBeHeld = true;
  if (change) change(known);
  return known;
}

// One frame and what its plan must say: known is what goes in, action is what the frame does, and
// heldValid and frameKept are what it hands on to the next frame. The flags of the same names
// inside known are those the frame before left.
struct Case {
  const char* name;
  FramePlan::Known known;
  Action action;
  bool heldValid;
  bool frameKept;
};

const std::vector<Case>& Cases() {
  // Read each row as input against outcome. The third row starts with a held picture and a kept
  // frame but not the same view, so it expects DRAW and loses both. When only the interface
  // changed, the held view survives and just the kept frame is lost, as in SHOW_HELD, true, false.
  // At a smaller scale the drawing frame already leaves a held view, so DRAW_SCALED expects true
  // where DRAW expects false.
  static const std::vector<Case> CASES = {
      {"no camera draws to the screen",
       Holdable([](auto& k) { k.screenCamera = false; k.sameView = k.heldValid = true; }), Action::CLEAR, false, false},
      {"a view that changed",
       Holdable(), Action::DRAW, false, false},
      {"a view that changed under a held picture and a kept frame",
       Holdable([](auto& k) { k.heldValid = k.frameKept = k.interfaceStill = true; }), Action::DRAW, false, false},
      {"the first still frame",
       Holdable([](auto& k) { k.sameView = true; }), Action::HOLD, true, false},
      {"a still view already held",
       Holdable([](auto& k) { k.sameView = k.heldValid = true; }), Action::SHOW_HELD, true, false},
      {"a still view under a still interface, its frame kept",
       Holdable([](auto& k) { k.sameView = k.heldValid = k.frameKept = k.interfaceStill = true; }),
       Action::SHOW_KEPT_FRAME, true, true},
      {"a still screen whose frame the window shows still",
       Holdable([](auto& k) { k.sameView = k.heldValid = k.frameKept = k.interfaceStill = k.windowShowsLast = true; }),
       Action::SHOW_PRESENTED, true, true},
      {"the window shows the last frame, but the interface changed",
       Holdable([](auto& k) { k.sameView = k.heldValid = k.frameKept = k.windowShowsLast = true; }), Action::SHOW_HELD, true, false},
      {"the window shows the last frame, but the view changed",
       Holdable([](auto& k) { k.heldValid = k.frameKept = k.interfaceStill = k.windowShowsLast = true; }), Action::DRAW, false, false},
      {"the window shows the last frame, but none was kept",
       Holdable([](auto& k) { k.sameView = k.heldValid = k.interfaceStill = k.windowShowsLast = true; }), Action::SHOW_HELD, true, false},
      {"smaller, a still screen whose frame the window shows still",
       Holdable([](auto& k) { k.scaled = k.sameView = k.heldValid = k.frameKept = k.interfaceStill = k.windowShowsLast = true; }),
       Action::SHOW_PRESENTED, true, true},
      {"a window that takes no copies, showing the same frame",
       Holdable([](auto& k) { k.noFrameCopies = k.sameView = k.interfaceStill = k.windowShowsLast = true; }),
       Action::SHOW_PRESENTED, false, false},
      {"a window that takes no copies, showing the same view under an interface that changed",
       Holdable([](auto& k) { k.noFrameCopies = k.sameView = k.heldValid = k.windowShowsLast = true; }), Action::SHOW_HELD, true, false},
      {"a window that takes no copies, its picture spoilt",
       Holdable([](auto& k) { k.noFrameCopies = k.sameView = k.heldValid = k.interfaceStill = true; }), Action::SHOW_HELD, true, false},
      {"a window that takes no copies, smaller, showing the same frame",
       Holdable([](auto& k) { k.noFrameCopies = k.scaled = k.sameView = k.heldValid = k.interfaceStill = k.windowShowsLast = true; }),
       Action::SHOW_PRESENTED, true, false},
      {"a still view under an interface that changed, its frame kept",
       Holdable([](auto& k) { k.sameView = k.heldValid = k.frameKept = true; }), Action::SHOW_HELD, true, false},
      {"holding switched off",
       Holdable([](auto& k) { k.holdOn = false; k.sameView = k.heldValid = k.frameKept = k.interfaceStill = true; }),
       Action::DRAW, false, false},
      {"particles moving in a still scene",
       Holdable([](auto& k) { k.viewCanBeHeld = false; k.sameView = k.heldValid = true; }), Action::DRAW, false, false},
      {"the retro effect, still",
       Holdable([](auto& k) { k.retro = true; k.sameView = k.heldValid = true; }), Action::DRAW, false, false},
      {"the retro effect at a lower render scale",
       Holdable([](auto& k) { k.retro = k.scaled = true; }), Action::DRAW, false, false},
      {"smaller, a view that changed: held from the frame that draws it",
       Holdable([](auto& k) { k.scaled = true; }), Action::DRAW_SCALED, true, false},
      {"smaller, with particles moving",
       Holdable([](auto& k) { k.scaled = true; k.viewCanBeHeld = false; }), Action::DRAW_SCALED, false, false},
      {"smaller, a still view already held",
       Holdable([](auto& k) { k.scaled = k.sameView = k.heldValid = true; }), Action::SHOW_SCALED, true, false},
      {"smaller, a still view under a still interface, its frame kept",
       Holdable([](auto& k) { k.scaled = k.sameView = k.heldValid = k.frameKept = k.interfaceStill = true; }),
       Action::SHOW_KEPT_FRAME, true, true},
      {"smaller, but its target cannot be made: held at full size",
       Holdable([](auto& k) { k.scaled = k.scaledTargetMissing = k.sameView = true; }), Action::HOLD, true, false},
      {"smaller, its target missing, a view that changed",
       Holdable([](auto& k) { k.scaled = k.scaledTargetMissing = true; }), Action::DRAW, false, false},
      {"the first still frame, but the held target cannot be made",
       Holdable([](auto& k) { k.sameView = k.heldTargetMissing = true; }), Action::DRAW, false, false},
  };
  return CASES;
}

TEST(FramePlanTest, EachStateOfAFrameHasItsPlan) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const FramePlan plan = FramePlan::Make(c.known);
    EXPECT_EQ(plan.action, c.action);
    EXPECT_EQ(plan.heldValid, c.heldValid);
    EXPECT_EQ(plan.frameKept, c.frameKept);
  }
}

TEST(FramePlanTest, AViewWhoseKeyIsNotComparedPlansAloneOfIt) {
  // The renderer builds the view's key only when ComparesView: a plan that read sameView then
  // would read a stale answer.
  for (const Case& c : Cases()) {
    if (FramePlan::ComparesView(c.known)) continue;
    SCOPED_TRACE(c.name);
    FramePlan::Known flipped = c.known;
    // The answer is turned round whichever way the row had it, because a stale one could be
    // either. Action and heldValid must come out as the row expects with both answers.
    flipped.sameView = !flipped.sameView;
    EXPECT_EQ(FramePlan::Make(flipped).action, c.action);
    EXPECT_EQ(FramePlan::Make(flipped).heldValid, c.heldValid);
  }
}

TEST(FramePlanTest, TheTargetEachPlanDrawsIntoIsAskedFor) {
  const auto make = [](void (*change)(FramePlan::Known&)) { return FramePlan::Make(Holdable(change)); };
  EXPECT_TRUE(make([](auto& k) { k.scaled = true; }).NeedsScaledTarget());
  // Unlike a view held at full size, a scaled one asks for its target even when it is only shown:
  // the same flags without scaled ask for no held target below.
  EXPECT_TRUE(make([](auto& k) { k.scaled = k.sameView = k.heldValid = true; }).NeedsScaledTarget());
  EXPECT_TRUE(make([](auto& k) { k.sameView = true; }).NeedsHeldTarget());
  EXPECT_FALSE(make([](auto& k) { k.sameView = k.heldValid = true; }).NeedsHeldTarget()) << "held already: nothing is drawn into it";
  const FramePlan kept = make([](auto& k) { k.scaled = k.sameView = k.heldValid = k.frameKept = k.interfaceStill = true; });
  EXPECT_FALSE(kept.NeedsScaledTarget() || kept.NeedsHeldTarget()) << "the kept frame is shown alone";
  // KeepsFrame must be false as well, since a frame that draws nothing has no new picture to keep.
  const FramePlan presented = make([](auto& k) { k.sameView = k.heldValid = k.frameKept = k.interfaceStill = k.windowShowsLast = true; });
  EXPECT_FALSE(presented.NeedsScaledTarget() || presented.NeedsHeldTarget() || presented.KeepsFrame()) << "nothing is drawn";
}

// Frames planned one after another, each starting from what the one before left, as the renderer
// runs them; after each, the interface is drawn and the frame kept when the plan says so.
class FrameSequence {
 public:
  explicit FrameSequence(FramePlan::Known base) : base(base) {}
  Action Next(bool sameView, bool interfaceStill = true) {
    // A fresh copy of the base each time, so the flags of one frame reach the next only through
    // the members written back below.
    FramePlan::Known known = base;
    known.windowShowsLast = presented;
    known.sameView = sameView;
    known.interfaceStill = interfaceStill;
    known.heldValid = heldValid;
    known.frameKept = frameKept;
    const FramePlan plan = FramePlan::Make(known);
    heldValid = plan.heldValid;
    // A frame is kept either because the plan carries an older one over, or because this one was
    // asked for and its interface stood still. With a changed interface the second part is false,
    // so the next still frame shows the held view again and only that one is kept.
    frameKept = plan.frameKept || (interfaceStill && plan.KeepsFrame());
    showedHeld = plan.ShowsHeldView();
    return plan.action;
  }
  // The window's picture is spoilt (uncovered, or a frame was drawn without presenting it).
  void Spoil() { presented = false; }
  // The flag stays set until Spoil, and Next does not touch it. A sequence that never calls
  // Present therefore runs as if the window had lost every frame, and ends at SHOW_KEPT_FRAME
  // instead of SHOW_PRESENTED.
  void Present() { presented = true; }
  bool showedHeld = false;

 private:
  FramePlan::Known base;
  // All false at the start: the first frame finds no held view, no kept frame and nothing in the
  // window.
  bool heldValid = false, frameKept = false, presented = false;
};

TEST(FramePlanTest, APausedViewIsDrawnHeldShownAndThenShownWithItsInterfaceAsOneCopy) {
  FrameSequence frames(Holdable());
  EXPECT_EQ(frames.Next(false), Action::DRAW) << "play";
  EXPECT_EQ(frames.Next(true), Action::HOLD) << "the first paused frame";
  // HOLD draws the view into the held target, so this frame does not count as showing a held one;
  // the next does.
  EXPECT_FALSE(frames.showedHeld);
  // HOLD left a held view but no kept frame, so one more frame draws the interface over the held
  // view. That frame is kept, and the following ones are a single copy.
  EXPECT_EQ(frames.Next(true), Action::SHOW_HELD);
  EXPECT_TRUE(frames.showedHeld);
  EXPECT_EQ(frames.Next(true), Action::SHOW_KEPT_FRAME);
  EXPECT_EQ(frames.Next(true), Action::SHOW_KEPT_FRAME);
  EXPECT_EQ(frames.Next(true, false), Action::SHOW_HELD) << "a button lit up: the interface is drawn again";
  EXPECT_EQ(frames.Next(true), Action::SHOW_HELD) << "its new look is kept first";
  EXPECT_EQ(frames.Next(true), Action::SHOW_KEPT_FRAME);
  // A changed view drops the held picture and the kept frame together, so a new pause would have
  // to go through HOLD and SHOW_HELD again.
  EXPECT_EQ(frames.Next(false), Action::DRAW) << "resumed";
  EXPECT_EQ(frames.Next(false), Action::DRAW);
}

TEST(FramePlanTest, ASmallerViewIsHeldInItsOwnTarget) {
  FramePlan::Known base = Holdable();
  base.scaled = true;
  FrameSequence frames(base);
  // The scaled target is itself the held picture, so there is no HOLD step: a still view reaches
  // the kept frame on the third call here, against the fourth at full size.
  EXPECT_EQ(frames.Next(false), Action::DRAW_SCALED);
  EXPECT_EQ(frames.Next(true), Action::SHOW_SCALED) << "held by the frame that drew it";
  EXPECT_EQ(frames.Next(true), Action::SHOW_KEPT_FRAME);
  EXPECT_EQ(frames.Next(false), Action::DRAW_SCALED);
}

TEST(FramePlanTest, AStillScreenThatWasPresentedIsNotDrawnAgainUntilTheWindowLosesIt) {
  FramePlan::Known base = Holdable();
  FrameSequence frames(base);
  // Set before the first frame, this shows that a presented window is not enough by itself: the
  // sequence still goes through HOLD and SHOW_HELD, and nothing is skipped until a frame has been
  // kept.
  frames.Present();
  EXPECT_EQ(frames.Next(true), Action::HOLD);
  EXPECT_EQ(frames.Next(true), Action::SHOW_HELD);
  EXPECT_EQ(frames.Next(true), Action::SHOW_PRESENTED) << "the window shows that frame already";
  EXPECT_EQ(frames.Next(true), Action::SHOW_PRESENTED);
  frames.Spoil();
  // SHOW_PRESENTED passed the kept frame on, so after the spoiling one copy restores the window
  // and neither the view nor the interface is drawn.
  EXPECT_EQ(frames.Next(true), Action::SHOW_KEPT_FRAME) << "the window was uncovered: the kept frame is copied back";
  frames.Present();
  EXPECT_EQ(frames.Next(true), Action::SHOW_PRESENTED);
  EXPECT_EQ(frames.Next(true, false), Action::SHOW_HELD) << "the interface changed";
  EXPECT_EQ(frames.Next(true), Action::SHOW_HELD) << "its new look is kept first";
  EXPECT_EQ(frames.Next(true), Action::SHOW_PRESENTED);
  // The window still counts as showing the last frame here, yet a changed view outweighs that and
  // is drawn.
  EXPECT_EQ(frames.Next(false), Action::DRAW);
}

}  // namespace
