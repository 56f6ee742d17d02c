/*
 * Exercises the vehicle abilities on a small scene holding a car rig, an effects holder and a main
 * camera. Tests usually choose an ability with Select, call the code that applies it, advance
 * frames and then read the animator state, the body's pose or the active flags. Select has to come
 * before that call, because selecting alone switches nothing on. The fixture's pointers refer to
 * objects built afresh in SetUp, so each test starts from an idle rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "ContentFixture.h"
#include "content/AnimationAbility.h"
#include "content/CameraEffectAbility.h"
#include "content/CarSettings.h"
#include "content/Global.h"
#include "content/ParticleEffectAbility.h"
#include "content/VehicleAbility.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ParticleSystem.h"
#include "platform/RetroPixelEffect.h"
#include "platform/SceneObject.h"
#include "scenes/PlayerCarContent.h"

namespace {

// These are ability ids, not effect indices: selecting GOLDFIRE switches on the child named
// effect_5.
constexpr int SIDEFLIP = 0, HYDRAULICS = 1, RETRO = 2, GOLDFIRE = 8;

// The player's car as the run scene holds it: a car object with the animation rig and the
// effects holder, and a main camera carrying the retro-pixel effect.
class AbilityEffectsTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    SceneObject& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.AddComponent<Camera>().isMain = true;
    retro = &PlayerCarContent::AddRetroPixelEffect(cameraObject);
    SceneObject& car = SceneObject::Create("Player");
    animator = &PlayerCarContent::BuildPlayerCarRig(car.GetTransform());
    // The animator sits on the body itself, so this transform shows the pose that the animation
    // produces.
    body = &animator->GetTransform();
    effects = &PlayerCarContent::BuildEffectsHolder(car.GetTransform());
    RunFrames(1);
  }

  // Writes to the global car settings, which the ability functions consult when they are called.
  void Select(int abilityId) { Global::GetCarSettings().SetSelectedAbility(*VehicleAbility::GetAbility(abilityId)); }

  // A lane change of the player's car: its own swerve trigger, then the ability's.
  void LaneChange(bool left) {
    // Both triggers are set with no frame between them. With SIDEFLIP selected, the rig is in the
    // sideflip state two frames later, not in the plain swerve.
    animator->SetTrigger(left ? "moveLeft" : "moveRight");
    AnimationAbility::PlayOnMove(*animator, left);
  }

  // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 59.99 gives 60 frames,
  // where plain truncation would give 59.
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / FRAME + 0.5f)); }

  // Where the body's roof points: (0, 1, 0) upright, (0, -1, 0) upside down.
  Vec3 Up() const { return body->TransformDirection({0.0f, 1.0f, 0.0f}); }

  // Borrowed from the scene objects made in SetUp; the fixture does not delete them.
  RetroPixelEffect* retro = nullptr;
  Animator* animator = nullptr;
  Transform* body = nullptr;
  Transform* effects = nullptr;
};

TEST_F(AbilityEffectsTest, TheRigAnswersEveryTriggerTheCarAndTheAbilitiesUse) {
  for (const char* trigger : {"moveLeft", "moveRight", "moveSideflipLeft", "moveSideflipRight", "hydraulics"}) {
    EXPECT_TRUE(animator->HasTrigger(trigger)) << trigger;
  }
  for (const VehicleAbility* ability : VehicleAbility::GetAbilities(VehicleAbility::ANIMATION)) {
    // The static_cast is unchecked and relies on the ANIMATION filter returning only
    // AnimationAbility objects.
    for (const std::string& trigger : static_cast<const AnimationAbility*>(ability)->GetTriggerNames()) {
      EXPECT_TRUE(animator->HasTrigger(trigger)) << trigger;
    }
  }
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_EQ(body->GetName(), "Body");
}

TEST_F(AbilityEffectsTest, APlainLaneChangeSwervesAndSettles) {
  LaneChange(true);
  // Few enough frames that the body is still well off centre when its position is read.
  RunFrames(3);
  EXPECT_EQ(animator->GetCurrentStateName(), "MoveLeft");
  // The body starts a lane to the right of the car's new lane and slides in.
  EXPECT_GT(body->GetLocalPosition().x, 0.5f);
  // Long enough for the swerve to end, so the pose must be back at rest without another trigger.
  RunSeconds(1.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_NEAR(body->GetLocalPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Up().y, 1.0f, 1e-4f);
}

TEST_F(AbilityEffectsTest, SideflipRollsAFullTurnWhileHopping) {
  Select(SIDEFLIP);
  LaneChange(true);
  RunFrames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "SideflipLeft");

  // Both extremes start at the resting pose, height 0 and roof 1, and are updated every frame
  // because the peak's exact frame is not assumed.
  float highest = 0.0f, lowestRoof = 1.0f;
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames(1);
    highest = std::max(highest, body->GetLocalPosition().y);
    lowestRoof = std::min(lowestRoof, Up().y);
  }
  EXPECT_GT(highest, 1.0f);
  // For a pure roll, Up().y is the cosine of the roll angle, so -0.95 asks for a frame within
  // about 18 degrees of upside down.
  EXPECT_LT(lowestRoof, -0.95f);  // upside down half way through
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_NEAR(body->GetLocalPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(Up().y, 1.0f, 1e-4f);
}

TEST_F(AbilityEffectsTest, SideflipsRollTowardsTheSideOfTheMove) {
  Select(SIDEFLIP);
  LaneChange(true);
  // Samples the roll partway through, while the roof points clearly sideways.
  RunSeconds(0.2f);
  const float leftRoofX = Up().x;
  // Lets the first flip finish, so the second starts from the upright pose.
  RunSeconds(1.0f);
  LaneChange(false);
  RunFrames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "SideflipRight");
  RunSeconds(0.2f);
  const float rightRoofX = Up().x;
  EXPECT_GT(std::abs(leftRoofX), 0.5f);
  // The product is negative only when the roof leaned to opposite sides: 0.8 and -0.8 give -0.64.
  // The check before it rules out a left reading too close to upright.
  EXPECT_LT(leftRoofX * rightRoofX, 0.0f);
}

TEST_F(AbilityEffectsTest, HydraulicsBounceForTheWholeRunAndSurviveLaneChanges) {
  Select(HYDRAULICS);
  LaneChange(true);  // never started by a lane change
  RunSeconds(0.5f);
  EXPECT_NE(animator->GetCurrentStateName(), "Hydraulics");

  AnimationAbility::CheckPlayLoopingAnimation(*animator);
  // No trigger is set during these three seconds, so still being in the state shows that the
  // animation loops.
  RunSeconds(3.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Hydraulics");
  float highest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames(1);
    highest = std::max(highest, body->GetLocalPosition().y);
  }
  EXPECT_GT(highest, 0.2f);

  LaneChange(false);
  RunFrames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "HydraulicsMoveRight");
  // The rig has to return to the bounce by itself, as the looping check is not called again after
  // the lane change.
  RunSeconds(1.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Hydraulics");
}

TEST_F(AbilityEffectsTest, TheLoopingCheckIgnoresAnimationsThatPlayOnMoves) {
  Select(SIDEFLIP);
  // With SIDEFLIP selected this call must set no trigger, which is why the rig is expected to stay
  // in Idle.
  AnimationAbility::CheckPlayLoopingAnimation(*animator);
  RunSeconds(0.5f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AbilityEffectsTest, NoAnimationSelectedLeavesOnlyTheSwerve) {
  // Nothing is selected here, so the test depends on the fixture's starting settings holding no
  // animation ability.
  LaneChange(false);
  AnimationAbility::CheckPlayLoopingAnimation(*animator);
  RunFrames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "MoveRight");
  RunSeconds(1.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AbilityEffectsTest, TheEffectsHolderHasSixDifferentInactiveEffects) {
  // An assertion rather than an expectation, because the loop below looks up children by this
  // count.
  ASSERT_EQ(effects->GetChildCount(), PlayerCarContent::EFFECT_COUNT);
  std::set<std::tuple<int, float, float, float, float, float>> looks;
  for (int i = 0; i < PlayerCarContent::EFFECT_COUNT; ++i) {
    Transform* child = effects->FindChild("effect_" + std::to_string(i));
    ASSERT_NE(child, nullptr) << i;
    EXPECT_FALSE(child->GetSceneObject().IsActiveSelf());
    const auto* particles = child->GetSceneObject().GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    // The set drops equal tuples, so two effects with the same shape, colour, speed and lifetime
    // would leave five entries instead of six.
    looks.insert({static_cast<int>(particles->shape), particles->startColor.r, particles->startColor.g,
                  particles->startColor.b, particles->startSpeed, particles->lifetime});
  }
  EXPECT_EQ(looks.size(), 6u);
}

TEST_F(AbilityEffectsTest, TheSelectedVehicleEffectIsSwitchedOn) {
  // The first pass runs with no effect selected and must leave all children off, so the later
  // activation is due to the selection.
  ParticleEffectAbility::CheckVehicleEffect(*effects);
  for (Transform* child : effects->GetChildren()) EXPECT_FALSE(child->GetSceneObject().IsActiveSelf());

  Select(GOLDFIRE);
  ParticleEffectAbility::CheckVehicleEffect(*effects);
  for (int i = 0; i < PlayerCarContent::EFFECT_COUNT; ++i) {
    const SceneObject& child = effects->GetChild(i).GetSceneObject();
    // One comparison covers both directions: effect_5 must be active and the others inactive. The
    // hierarchy check also requires the parents to be active.
    EXPECT_EQ(child.IsActiveInHierarchy(), child.GetName() == "effect_5") << child.GetName();
  }
}

TEST_F(AbilityEffectsTest, RetroCameraIsOffUntilTheAbilitySwitchesItOn) {
  EXPECT_FALSE(retro->IsEnabled());
  // Calling the check before any selection shows that the call alone does not enable the effect.
  CameraEffectAbility::CheckRetroCamera();
  EXPECT_FALSE(retro->IsEnabled());
  Select(RETRO);
  CameraEffectAbility::CheckRetroCamera();
  EXPECT_TRUE(retro->IsEnabled());
  // Confirms that the enabled effect is the one on the main camera.
  EXPECT_EQ(Camera::GetMain()->GetComponent<RetroPixelEffect>(), retro);
}

}  // namespace
