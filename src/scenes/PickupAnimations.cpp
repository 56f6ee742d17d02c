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
#include "platform/Texture.h"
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
constexpr Color DARK_GOLD{0.72f, 0.48f, 0.05f, 1};
constexpr Color LIGHT_GOLD{1.0f, 0.95f, 0.62f, 1};
constexpr Color HEART_RED{0.93f, 0.12f, 0.22f, 1};
constexpr Color HEART_DARK{0.45f, 0.02f, 0.08f, 1};
constexpr Color HEART_SHINE{1.0f, 0.62f, 0.66f, 1};
constexpr int ICON_SIZE = 64;
// Samples per pixel along each axis for the soft edges of the icons.
constexpr int SUPERSAMPLE = 4;

// Draws an icon by sampling a colour function (premultiplied by coverage) over [-1, 1]^2,
// y up, several samples per pixel so that the edges are smooth.
template <class Shade>
std::shared_ptr<Sprite> DrawIcon(const std::string& name, Shade shade) {
  auto texture = std::make_shared<Texture>(ICON_SIZE, ICON_SIZE, name);
  for (int py = 0; py < ICON_SIZE; ++py) {
    for (int px = 0; px < ICON_SIZE; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < SUPERSAMPLE; ++sy) {
        for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
          const float x = ((px + (sx + 0.5f) / SUPERSAMPLE) / ICON_SIZE) * 2.0f - 1.0f;
          const float y = 1.0f - ((py + (sy + 0.5f) / SUPERSAMPLE) / ICON_SIZE) * 2.0f;
          const Color c = shade(x, y);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      const Color pixel = a > 0 ? Color(r / a, g / a, b / a, a / (SUPERSAMPLE * SUPERSAMPLE)) : Color::Clear();
      texture->SetPixel(px, py, pixel);
    }
  }
  texture->Apply();
  return std::make_shared<Sprite>(texture, name);
}

// A gold coin: a dark rim, a face lit from the top left, an inner ring.
Color CoinShade(float x, float y) {
  const float d = std::sqrt(x * x + y * y);
  if (d > 0.96f) return Color::Clear();
  if (d > 0.84f) return DARK_GOLD;
  if (d > 0.64f && d < 0.70f) return DARK_GOLD;
  const float light = std::clamp(0.5f + 0.5f * (-x + y) * 0.7f, 0.0f, 1.0f);
  return Lerp(GOLD, LIGHT_GOLD, light * light);
}

// The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled into the icon.
bool InsideHeart(float x, float y, float scale) {
  x /= scale;
  y = y / scale + 0.1f;
  const float q = x * x + y * y - 1.0f;
  return q * q * q - x * x * y * y * y <= 0.0f;
}

Color HeartShade(float x, float y) {
  constexpr float OUTER = 0.78f;
  constexpr float INNER = 0.68f;
  if (!InsideHeart(x, y, OUTER)) return Color::Clear();
  if (!InsideHeart(x, y, INNER)) return HEART_DARK;
  const float shine = std::max(0.0f, 1.0f - std::hypot(x + 0.32f, y - 0.28f) / 0.22f);
  return Lerp(HEART_RED, HEART_SHINE, shine);
}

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

  static const std::shared_ptr<Sprite> coin = DrawIcon("CoinIcon", CoinShade);
  SceneObject& icon = SceneObject::Create("Icon", &root.GetTransform());
  PlaceElement(icon, {0.5f, 0.5f}, {ICON, ICON}, {-SIZE.x * 0.5f + ICON * 0.5f, 0});
  AddIcon(icon, coin);

  SceneObject& amount = SceneObject::Create("Amount", &root.GetTransform());
  constexpr float GAP = 8.0f;
  PlaceElement(amount, {0.5f, 0.5f}, {SIZE.x - ICON - GAP, SIZE.y}, {(ICON + GAP) * 0.5f, 0});
  Text& text = amount.AddComponent<Text>();
  text.SetText("+0");
  text.fontSize = 56.0f;
  text.bold = true;
  text.alignment = TextAnchor::MIDDLE_LEFT;
  text.wrap = false;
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
  static const std::shared_ptr<Sprite> heart = DrawIcon("HeartIcon", HeartShade);
  AddIcon(root, heart);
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
