#include "scenes/PickupAnimations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "helpers/EndPooledAnimation.h"
#include "platform/Animator.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "scenes/Sprites.h"
#include "track/RotatingObject.h"

namespace {

// The player's car fills the lower middle of the screen; the animations start just above its
// roof, the coins a little to the right and the heart to the left, so that a coin and a life
// collected together do not hide each other, and rise by this many canvas units.
constexpr Vec2 START_ANCHOR{0.5f, 0.47f};
constexpr float COIN_OFFSET_X = 60.0f;
constexpr float HEART_OFFSET_X = -170.0f;
constexpr float COIN_RISE = 120.0f;
constexpr float HEART_RISE = 100.0f;
// The pop: from this scale up past full size and back within POP_TIME seconds.
constexpr float POP_FROM = 0.5f;
constexpr float POP_PEAK = 1.25f;
constexpr float POP_TIME = 0.18f;
// Fully visible until this share of the animation, then fading out.
constexpr float FADE_FROM = 0.55f;

constexpr Color GOLD{1.0f, 0.84f, 0.20f, 1};
AnimationCurve Curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                     Interpolation interpolation = Interpolation::SMOOTH) {
  AnimationCurve curve;
  curve.path = std::move(path);
  curve.property = property;
  curve.keys = std::move(keys);
  curve.interpolation = interpolation;
  return curve;
}

std::vector<Keyframe> PopKeys() { return {{0, POP_FROM}, {POP_TIME * 0.6f, POP_PEAK}, {POP_TIME, 1.0f}}; }
std::vector<Keyframe> FadeKeys(float length) { return {{0, 1}, {length * FADE_FROM, 1}, {length, 0}}; }

// The clip rises, pops on the root and fades the named graphics; its last event gives the clone
// back to its pool.
std::shared_ptr<const AnimatorController> MakeController(const std::string& state, float length, float rise,
                                                         const std::vector<std::string>& fadedPaths) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = state;
  clip->length = length;
  clip->curves.push_back(Curve("", AnimatedProperty::ANCHORED_Y, {{0, 0}, {length, -rise}}));
  clip->curves.push_back(Curve("", AnimatedProperty::SCALE_X, PopKeys()));
  clip->curves.push_back(Curve("", AnimatedProperty::SCALE_Y, PopKeys()));
  for (const std::string& path : fadedPaths) clip->curves.push_back(Curve(path, AnimatedProperty::ALPHA, FadeKeys(length)));
  clip->events.push_back(AnimationEvent::Call<EndPooledAnimation>(length, &EndPooledAnimation::OnEnd));

  auto controller = std::make_shared<AnimatorController>();
  // Resting does nothing: only a pickup plays the animation.
  controller->defaultState = "Idle";
  controller->states["Idle"] = AnimatorState{};
  controller->states[state] = AnimatorState{clip, 1.0f, ""};
  return controller;
}

RectTransform& PlaceElement(SceneObject& object, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}) {
  object.SetLayer(UI_LAYER);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.Place(anchor, size, offset);
  return rect;
}

Image& AddIcon(SceneObject& object, std::shared_ptr<Sprite> sprite) {
  Image& image = object.AddComponent<Image>();
  image.SetSprite(std::move(sprite));
  image.preserveAspect = true;
  // Taps on the road steer the car; the feedback must not catch them.
  image.raycastTarget = false;
  return image;
}

void BuildCoinAnimation(SceneObject& root) {
  constexpr float ICON = 64.0f;
  constexpr Vec2 SIZE{280.0f, 80.0f};
  PlaceElement(root, START_ANCHOR, SIZE, {COIN_OFFSET_X, 0});

  SceneObject& icon = SceneObject::Create("Icon", &root.GetTransform());
  PlaceElement(icon, {0.5f, 0.5f}, {ICON, ICON}, {-SIZE.x * 0.5f + ICON * 0.5f, 0});
  AddIcon(icon, Sprites::Coin());

  SceneObject& amount = SceneObject::Create("Amount", &root.GetTransform());
  constexpr float GAP = 8.0f;
  PlaceElement(amount, {0.5f, 0.5f}, {SIZE.x - ICON - GAP, SIZE.y}, {(ICON + GAP) * 0.5f, 0});
  Text& text = amount.AddComponent<Text>();
  text.SetText("+0");
  text.fontSize = 56.0f;
  text.bold = true;
  text.alignment = TextAnchor::MIDDLE_LEFT;
  text.wrap = false;
  // At a larger text size it keeps to its rectangle, clear of the run's counters.
  text.bestFit = true;
  text.SetColor(GOLD);
  text.outline = Color(0.25f, 0.12f, 0.0f, 0.85f);

  root.AddComponent<EndPooledAnimation>();
  root.AddComponent<Animator>().controller = MakeController(PickupAnimations::COIN_ANIMATION_STATE,
                                                            PickupAnimations::COIN_ANIMATION_LENGTH, COIN_RISE,
                                                            {"Icon", "Amount"});
}

void BuildHeartAnimation(SceneObject& root) {
  constexpr float HEART = 96.0f;
  PlaceElement(root, START_ANCHOR, {HEART, HEART}, {HEART_OFFSET_X, 0});
  AddIcon(root, Sprites::Heart());
  root.AddComponent<EndPooledAnimation>();
  root.AddComponent<Animator>().controller = MakeController(PickupAnimations::HEART_ANIMATION_STATE,
                                                            PickupAnimations::HEART_ANIMATION_LENGTH, HEART_RISE, {""});
}

SceneObject& LoadRequired(const char* path) {
  PickupAnimations::RegisterTemplates();
  SceneObject* loaded = Resources::Load(path);
  if (!loaded) throw std::logic_error(std::string("PickupAnimations: no template under ") + path);
  return *loaded;
}

}  // namespace

void PickupAnimations::RegisterTemplates() {
  if (!Resources::Has(COIN_ANIMATION_PATH)) Resources::RegisterTemplate(COIN_ANIMATION_PATH, BuildCoinAnimation);
  if (!Resources::Has(HEART_ANIMATION_PATH)) Resources::RegisterTemplate(HEART_ANIMATION_PATH, BuildHeartAnimation);
}

SceneObject& PickupAnimations::CoinAnimation() { return LoadRequired(COIN_ANIMATION_PATH); }
SceneObject& PickupAnimations::HeartAnimation() { return LoadRequired(HEART_ANIMATION_PATH); }

RotatingObject& PickupAnimations::AddSpin(SceneObject& pickup, float degreesPerSecond, Vec3 axis) {
  RotatingObject& spin = pickup.AddComponent<RotatingObject>();
  spin.rotationSpeed = degreesPerSecond;
  spin.direction = axis;
  spin.space = Space::WORLD;
  return spin;
}
