#include "scenes/PlayerCarContent.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/Animator.h"
#include "platform/ParticleSystem.h"
#include "platform/RetroPixelEffect.h"
#include "platform/SceneObject.h"
#include "track/ObjectSpawner.h"

namespace {

// Seconds of a swerve at playback speed 1 (the car speeds it up on fast tracks).
constexpr float SWERVE_TIME = 0.25f;
// How far the nose turns into a swerve, degrees.
constexpr float SWERVE_YAW = 20.0f;
// A side flip: one full roll while hopping this high.
constexpr float SIDEFLIP_TIME = 0.6f;
constexpr float SIDEFLIP_HOP = 1.6f;
// One bounce of the hydraulics, and how high and how far the nose pitches.
constexpr float HYDRAULICS_TIME = 0.8f;
constexpr float HYDRAULICS_HOP = 0.35f;
constexpr float HYDRAULICS_PITCH = 7.0f;

AnimationCurve Curve(AnimatedProperty property, std::vector<Keyframe> keys,
                     Interpolation interpolation = Interpolation::SMOOTH) {
  AnimationCurve curve;
  curve.property = property;
  curve.keys = std::move(keys);
  curve.interpolation = interpolation;
  return curve;
}

// Every clip animates the same properties, so that a clip cut short by the next one leaves
// nothing of itself behind.
std::shared_ptr<const AnimationClip> Clip(std::string name, float length, bool loop, std::vector<AnimationCurve> curves) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->curves = std::move(curves);
  return clip;
}

std::shared_ptr<const AnimationClip> RestClip() {
  return Clip("idle", 0.05f, false,
              {Curve(AnimatedProperty::POSITION_X, {{0, 0}, {0.05f, 0}}),
               Curve(AnimatedProperty::POSITION_Y, {{0, 0}, {0.05f, 0}}),
               Curve(AnimatedProperty::ROTATION_Y, {{0, 0}, {0.05f, 0}})});
}

// The lane change is an instant jump of the car's lane; the body starts where the car was, one
// lane over, and slides in with its nose turned into the move. side is -1 for left, +1 for right.
std::shared_ptr<const AnimationClip> SwerveClip(float side) {
  return Clip(side < 0 ? "swerveLeft" : "swerveRight", SWERVE_TIME, false,
              {Curve(AnimatedProperty::POSITION_X, {{0, -side * ObjectSpawner::LANE_WIDTH}, {SWERVE_TIME, 0}}),
               Curve(AnimatedProperty::POSITION_Y, {{0, 0}, {SWERVE_TIME, 0}}),
               Curve(AnimatedProperty::ROTATION_Y,
                     {{0, 0}, {SWERVE_TIME * 0.35f, side * SWERVE_YAW}, {SWERVE_TIME, 0}})});
}

// A real side flip: a full roll towards the side of the move while the car hops and slides in.
std::shared_ptr<const AnimationClip> SideflipClip(float side) {
  return Clip(side < 0 ? "sideflipLeft" : "sideflipRight", SIDEFLIP_TIME, false,
              {Curve(AnimatedProperty::POSITION_X, {{0, -side * ObjectSpawner::LANE_WIDTH}, {SIDEFLIP_TIME, 0}}),
               Curve(AnimatedProperty::POSITION_Y,
                     {{0, 0}, {SIDEFLIP_TIME * 0.5f, SIDEFLIP_HOP}, {SIDEFLIP_TIME, 0}}),
               Curve(AnimatedProperty::ROTATION_Z, {{0, 0}, {SIDEFLIP_TIME, -side * 360.0f}}, Interpolation::LINEAR),
               Curve(AnimatedProperty::ROTATION_Y, {{0, 0}, {SIDEFLIP_TIME, 0}})});
}

// The looping bounce: up with the nose raised, down with the nose dipped.
std::shared_ptr<const AnimationClip> HydraulicsClip() {
  const float t = HYDRAULICS_TIME;
  return Clip("hydraulics", t, true,
              {Curve(AnimatedProperty::POSITION_X, {{0, 0}, {t, 0}}),
               Curve(AnimatedProperty::POSITION_Y,
                     {{0, 0}, {t * 0.25f, HYDRAULICS_HOP}, {t * 0.5f, 0}, {t * 0.75f, HYDRAULICS_HOP * 0.5f}, {t, 0}}),
               Curve(AnimatedProperty::ROTATION_X,
                     {{0, 0}, {t * 0.25f, -HYDRAULICS_PITCH}, {t * 0.5f, 0}, {t * 0.75f, HYDRAULICS_PITCH}, {t, 0}})});
}

void AddState(AnimatorController& controller, const std::string& name, std::shared_ptr<const AnimationClip> clip,
              std::string nextState) {
  AnimatorState state;
  state.clip = std::move(clip);
  state.nextState = std::move(nextState);
  controller.states.emplace(name, std::move(state));
}

ParticleSystem& AddEffect(Transform& holder, int index) {
  SceneObject& effect = SceneObject::Create("effect_" + std::to_string(index), &holder);
  effect.SetActive(false);
  return effect.AddComponent<ParticleSystem>();
}

}  // namespace

std::shared_ptr<const AnimatorController> PlayerCarContent::BuildPlayerCarController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->defaultState = "Idle";
  const auto swerveLeft = SwerveClip(-1.0f);
  const auto swerveRight = SwerveClip(1.0f);
  AddState(*controller, "Idle", RestClip(), "");
  AddState(*controller, "MoveLeft", swerveLeft, "Idle");
  AddState(*controller, "MoveRight", swerveRight, "Idle");
  AddState(*controller, "SideflipLeft", SideflipClip(-1.0f), "Idle");
  AddState(*controller, "SideflipRight", SideflipClip(1.0f), "Idle");
  AddState(*controller, "Hydraulics", HydraulicsClip(), "");
  // A swerve while bouncing goes back to bouncing: the hydraulics play for the whole run.
  AddState(*controller, "HydraulicsMoveLeft", swerveLeft, "Hydraulics");
  AddState(*controller, "HydraulicsMoveRight", swerveRight, "Hydraulics");

  // The first transition that matches wins, so the bouncing swerves come before the plain ones.
  // A side flip arrives together with the swerve of the same lane change: the swerve is taken
  // first and the flip replaces it at the next step, so no leftover trigger cuts the flip short.
  controller->transitions = {
      {"Hydraulics", "moveLeft", "HydraulicsMoveLeft"},
      {"Hydraulics", "moveRight", "HydraulicsMoveRight"},
      {"HydraulicsMoveLeft", "moveLeft", "HydraulicsMoveLeft"},
      {"HydraulicsMoveLeft", "moveRight", "HydraulicsMoveRight"},
      {"HydraulicsMoveRight", "moveLeft", "HydraulicsMoveLeft"},
      {"HydraulicsMoveRight", "moveRight", "HydraulicsMoveRight"},
      {"", "moveLeft", "MoveLeft"},
      {"", "moveRight", "MoveRight"},
      {"", "moveSideflipLeft", "SideflipLeft"},
      {"", "moveSideflipRight", "SideflipRight"},
      {"", "hydraulics", "Hydraulics"},
  };
  return controller;
}

Animator& PlayerCarContent::BuildPlayerCarRig(Transform& parent) {
  SceneObject& body = SceneObject::Create("Body", &parent);
  // The controller must be in place before the animator is first enabled, which enters its
  // default state.
  const bool wasActive = body.IsActiveSelf();
  body.SetActive(false);
  Animator& animator = body.AddComponent<Animator>();
  animator.controller = BuildPlayerCarController();
  body.SetActive(wasActive);
  return animator;
}

Transform& PlayerCarContent::BuildEffectsHolder(Transform& parent) {
  Transform& holder = SceneObject::Create("EffectsHolder", &parent).GetTransform();

  // 0 "Elipse": a slow glowing ellipse around the car.
  ParticleSystem& ring = AddEffect(holder, 0);
  ring.GetTransform().SetLocalScale({1.0f, 1.0f, 1.6f});
  ring.shape = ParticleShape::RING;
  ring.shapeRadius = 1.4f;
  ring.startSpeed = 0.05f;
  ring.emissionRate = 80.0f;
  ring.lifetime = 0.9f;
  ring.startSize = 0.18f;
  ring.endSize = 0.1f;
  ring.startColor = {0.55f, 1.0f, 0.95f, 1.0f};
  ring.endColor = {0.1f, 0.6f, 1.0f, 0.0f};
  ring.worldSpace = false;
  ring.spin = 120.0f;

  // 1 "Blue Stars": big blue sparkles streaming off behind the car.
  ParticleSystem& blue = AddEffect(holder, 1);
  blue.shape = ParticleShape::SPHERE;
  blue.shapeRadius = 0.9f;
  blue.startSpeed = 0.6f;
  blue.emissionRate = 25.0f;
  blue.lifetime = 1.2f;
  blue.startSize = 0.35f;
  blue.endSize = 0.05f;
  blue.startColor = {0.3f, 0.55f, 1.0f, 1.0f};
  blue.endColor = {0.0f, 0.1f, 0.8f, 0.0f};
  blue.gravity = {0.0f, 0.3f, -6.0f};

  // 2 "Purple Stars": a denser, smaller purple swirl rising from the car.
  ParticleSystem& purple = AddEffect(holder, 2);
  purple.shape = ParticleShape::CONE;
  purple.shapeAngle = 45.0f;
  purple.shapeRadius = 0.7f;
  purple.startSpeed = 1.2f;
  purple.emissionRate = 45.0f;
  purple.lifetime = 1.0f;
  purple.startSize = 0.22f;
  purple.endSize = 0.02f;
  purple.startColor = {0.8f, 0.3f, 1.0f, 1.0f};
  purple.endColor = {0.4f, 0.0f, 0.6f, 0.0f};
  purple.gravity = {0.0f, 0.0f, -4.0f};
  purple.spin = 200.0f;

  // 3 "Electroshoot": short, fast electric sparks in every direction.
  ParticleSystem& sparks = AddEffect(holder, 3);
  sparks.shape = ParticleShape::SPHERE;
  sparks.shapeRadius = 0.5f;
  sparks.startSpeed = 7.0f;
  sparks.emissionRate = 120.0f;
  sparks.lifetime = 0.18f;
  sparks.startSize = 0.08f;
  sparks.endSize = 0.02f;
  sparks.startColor = {0.85f, 0.95f, 1.0f, 1.0f};
  sparks.endColor = {0.2f, 0.5f, 1.0f, 0.0f};
  sparks.maxParticles = 100;

  // 4 "Flares": red and orange flames out of the exhaust, pointing backwards.
  ParticleSystem& flares = AddEffect(holder, 4);
  flares.GetTransform().SetLocalPosition({0.0f, 0.35f, -1.2f});
  flares.GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  flares.shape = ParticleShape::CONE;
  flares.shapeAngle = 8.0f;
  flares.shapeRadius = 0.15f;
  flares.startSpeed = 5.0f;
  flares.emissionRate = 70.0f;
  flares.lifetime = 0.35f;
  flares.startSize = 0.3f;
  flares.endSize = 0.05f;
  flares.startColor = {1.0f, 0.55f, 0.1f, 1.0f};
  flares.endColor = {1.0f, 0.05f, 0.0f, 0.0f};

  // 5 "Goldfire": golden flames licking up around the car.
  ParticleSystem& fire = AddEffect(holder, 5);
  fire.shape = ParticleShape::CONE;
  fire.shapeAngle = 20.0f;
  fire.shapeRadius = 0.9f;
  fire.startSpeed = 1.5f;
  fire.emissionRate = 90.0f;
  fire.lifetime = 0.7f;
  fire.startSize = 0.45f;
  fire.endSize = 0.05f;
  fire.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
  fire.endColor = {0.9f, 0.2f, 0.0f, 0.0f};
  fire.gravity = {0.0f, 2.0f, -2.0f};

  return holder;
}

RetroPixelEffect& PlayerCarContent::AddRetroPixelEffect(SceneObject& camera) {
  // Starts switched off; the Retro camera ability turns it on when the run starts.
  RetroPixelEffect& effect = camera.AddComponent<RetroPixelEffect>();
  effect.pixelHeight = 144;
  effect.colorLevels = 5;
  return effect;
}
