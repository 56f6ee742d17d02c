// Animator states, triggers, speed and clip events.
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

namespace {

// Stands on the animated object and counts the calls that the clip's events make, so a test can
// tell an event that fired once from one that was skipped or repeated.
class Counter : public ComponentOf<Counter> {
 public:
  int halfway = 0;
  int ends = 0;
  void OnHalfway() { ++halfway; }
  void OnEnd() { ++ends; }
};

std::shared_ptr<AnimatorController> SlideController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "slide";
  clip->length = 1.0f;
  // Moves the child named Body from x 0 to 10 over one second, so x is ten times the clip time.
  clip->curves.push_back({"Body", AnimatedProperty::POSITION_X, {{0, 0}, {1, 10}}, Interpolation::LINEAR});
  clip->events.push_back(AnimationEvent::Call(0.5f, &Counter::OnHalfway));
  clip->events.push_back(AnimationEvent::Call(1.0f, &Counter::OnEnd));
  auto controller = std::make_shared<AnimatorController>();
  controller->defaultState = "idle";
  controller->states["idle"] = AnimatorState{};
  controller->states["slide"] = AnimatorState{clip, 1.0f, "idle"};
  controller->transitions.push_back({"", "go", "slide"});
  return controller;
}

class AnimatorTest : public EngineTest {
 protected:
  // The controller is assigned after the component is added. Switching the object off and on again
  // makes it active afresh with the controller in place.
  void SetUp() override {
    EngineTest::SetUp();
    object = &SceneObject::Create("Rig");
    body = &SceneObject::Create("Body", &object->GetTransform());
    counter = &object->AddComponent<Counter>();
    animator = &object->AddComponent<Animator>();
    animator->controller = SlideController();
    animator->GetSceneObject().SetActive(false);
    animator->GetSceneObject().SetActive(true);
  }
  SceneObject* object = nullptr;
  SceneObject* body = nullptr;
  Counter* counter = nullptr;
  Animator* animator = nullptr;
};

// The clip time runs 0.25, 0.75, 1.25: the second frame passes the event at 0.5 and the third
// passes the end. Idle has no clip, so the body stays at 10.
TEST_F(AnimatorTest, ATriggerPlaysTheClipWhoseEventsFireOnceAndItReturnsToItsNextState) {
  animator->SetTrigger("go");
  RunFrames(1, 0.25f);
  EXPECT_TRUE(animator->IsInState("slide"));
  EXPECT_FLOAT_EQ(body->GetTransform().GetLocalPosition().x, 2.5f);
  RunFrames(1, 0.5f);
  EXPECT_EQ(counter->halfway, 1);
  RunFrames(2, 0.5f);
  EXPECT_EQ(counter->halfway, 1);
  EXPECT_EQ(counter->ends, 1);
  EXPECT_TRUE(animator->IsInState("idle"));
  EXPECT_FLOAT_EQ(body->GetTransform().GetLocalPosition().x, 10.0f);
}

TEST_F(AnimatorTest, PlaybackSpeedScalesTheClipAndATimeScaleOfZeroHoldsIt) {
  animator->SetSpeed(2.0f);
  animator->Play("slide");
  RunFrames(1, 0.25f);
  // A quarter second at speed 2 is 0.5 of clip time, hence x 5. The event at exactly 0.5 has fired
  // by then, and the held frames must not fire it again.
  EXPECT_FLOAT_EQ(body->GetTransform().GetLocalPosition().x, 5.0f);
  Time::SetTimeScale(0.0f);
  RunFrames(10, 0.25f);
  EXPECT_FLOAT_EQ(body->GetTransform().GetLocalPosition().x, 5.0f);
  EXPECT_EQ(counter->halfway, 1) << "the event at 0.5 was passed at speed 2 in the first quarter second";
}

// One frame of 5 seconds jumps over the whole clip of 1 second; both events must still fire, once
// each.
TEST_F(AnimatorTest, ALongFrameStillFiresEveryEventItPasses) {
  animator->Play("slide");
  RunFrames(1, 5.0f);
  EXPECT_EQ(counter->halfway, 1);
  EXPECT_EQ(counter->ends, 1);
}

}  // namespace
