#include "scenes/Sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/PictureCache.h"

namespace {

constexpr int SIZE = 128;
// Samples per pixel along each axis for the soft edges.
constexpr int SUPERSAMPLE = 4;
// Points of the shade whose colours are kept with its picture.
constexpr int PROBES = 24;

constexpr Color GOLD{1.0f, 0.84f, 0.20f, 1};
constexpr Color DARK_GOLD{0.72f, 0.48f, 0.05f, 1};
constexpr Color LIGHT_GOLD{1.0f, 0.95f, 0.62f, 1};
constexpr Color HEART_RED{0.93f, 0.12f, 0.22f, 1};
constexpr Color HEART_DARK{0.45f, 0.02f, 0.08f, 1};
constexpr Color HEART_SHINE{1.0f, 0.62f, 0.66f, 1};
constexpr Color STAR_GOLD{1.0f, 0.85f, 0.1f, 1};
constexpr Color STAR_EMPTY{0.25f, 0.25f, 0.3f, 0.8f};
constexpr Color STAR_EDGE{0.6f, 0.6f, 0.65f, 1};
constexpr Color LOCK_GREY{0.85f, 0.85f, 0.9f, 1};

// A gold coin: a dark rim, a face lit from the top left, an inner ring.
Color CoinShade(float x, float y) {
  const float d = std::sqrt(x * x + y * y);
  if (d > 0.96f) return Color::Clear();
  if (d > 0.84f) return DARK_GOLD;
  if (d > 0.64f && d < 0.70f) return DARK_GOLD;
  const float light = std::clamp(0.5f + 0.5f * (-x + y) * 0.7f, 0.0f, 1.0f);
  return Lerp(GOLD, LIGHT_GOLD, light * light);
}

// The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled into the picture.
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

// A five-pointed star whose points reach outer and whose notches reach inner.
bool InsideStar(float x, float y, float outer, float inner) {
  const float sector = 2.0f * 3.14159265f / 5.0f;
  float share = std::fmod(std::atan2(x, y) + sector * 10.0f, sector) / sector;  // 0..1 within a point
  share = std::abs(share - 0.5f) * 2.0f;                                           // 1 at the tips
  return std::sqrt(x * x + y * y) <= inner + (outer - inner) * share;
}

Color PauseShade(float x, float y) {
  const bool bar = (std::abs(x + 0.35f) < 0.17f || std::abs(x - 0.35f) < 0.17f) && std::abs(y) < 0.7f;
  return bar ? Color::White() : Color::Clear();
}

// A white arrow pointing right (or, mirrored, left): a stem and a head.
Color ArrowShade(float x, float y) {
  const bool stem = x > -0.75f && x < 0.05f && std::abs(y) < 0.2f;
  const bool head = x >= 0.05f && x < 0.75f && std::abs(y) < (0.75f - x) * 0.85f;
  return stem || head ? Color::White() : Color::Clear();
}

Color LockShade(float x, float y) {
  const bool body = std::abs(x) < 0.6f && y < 0.1f && y > -0.85f;
  const float r = std::sqrt(x * x + (y - 0.1f) * (y - 0.1f));
  const bool shackle = y > 0.1f && r > 0.32f && r < 0.5f;
  return body || shackle ? LOCK_GREY : Color::Clear();
}

// The game's icon: a road running to a gold horizon under a night sky, the red car on it.
Color AppIconShade(float x, float y) {
  constexpr float EXTENT = 0.94f;
  constexpr float CORNER = 0.34f;
  const float qx = std::max(std::abs(x) - (EXTENT - CORNER), 0.0f);
  const float qy = std::max(std::abs(y) - (EXTENT - CORNER), 0.0f);
  if (std::hypot(qx, qy) > CORNER) return Color::Clear();
  constexpr float HORIZON = 0.22f;
  constexpr float ROAD_BOTTOM_HALF = 0.86f;
  constexpr float ROAD_TOP_HALF = 0.1f;
  const float along = std::clamp((HORIZON - y) / (HORIZON + EXTENT), 0.0f, 1.0f);  // 0 at the horizon, 1 at the bottom
  const float roadHalf = ROAD_TOP_HALF + (ROAD_BOTTOM_HALF - ROAD_TOP_HALF) * along;
  // The car stands on the middle lane near the bottom.
  if (std::abs(x) < 0.24f && y > -0.8f && y < -0.36f) {
    if (y > -0.52f && y < -0.42f && std::abs(x) < 0.17f) return Color(0.12f, 0.16f, 0.26f, 1);  // rear window
    if (y < -0.72f && std::abs(x) > 0.1f) return Color(0.08f, 0.08f, 0.1f, 1);                    // wheels
    return Color(0.9f, 0.14f, 0.16f, 1);
  }
  if (y < HORIZON && std::abs(x) < roadHalf) {
    const float lane = x / roadHalf;  // -1..1 across the road
    if (std::abs(lane) > 0.93f) return Color(0.95f, 0.95f, 0.9f, 1);
    const bool dash = std::fmod(std::pow(along, 0.5f) * 6.0f, 1.0f) < 0.5f;
    if (dash && std::abs(std::abs(lane) - 0.33f) < 0.035f) return Color(1.0f, 0.84f, 0.2f, 1);
    return Lerp(Color(0.3f, 0.32f, 0.4f, 1), Color(0.2f, 0.21f, 0.27f, 1), along);
  }
  const float glow = std::exp(-std::abs(y - HORIZON) * 7.0f);
  const Color ground = Lerp(Color(0.1f, 0.07f, 0.2f, 1), Color(0.04f, 0.05f, 0.1f, 1), along);
  const Color sky = Lerp(Color(0.05f, 0.07f, 0.2f, 1), Color(0.3f, 0.1f, 0.36f, 1), std::clamp(1.0f - (y - HORIZON) / (EXTENT - HORIZON), 0.0f, 1.0f));
  return Lerp(y < HORIZON ? ground : sky, Color(1.0f, 0.78f, 0.25f, 1), glow);
}

// A round cup on a stem and a wide foot, with two small handles; lit from the top left with a
// shine on the cup.
Color GobletShade(float x, float y) {
  constexpr Color EDGE{0.55f, 0.55f, 0.58f, 1};
  constexpr Color BODY{0.86f, 0.86f, 0.88f, 1};
  constexpr Color SHINE{1.0f, 1.0f, 1.0f, 1};
  constexpr float RIM = 0.85f;       // the top of the cup
  constexpr float CUP_DEPTH = 0.75f;  // from the rim down to the bottom of the bowl
  constexpr float CUP_HALF_WIDTH = 0.6f;
  // The cup: a half disc hanging from the rim, squeezed to the cup's depth.
  const float down = (RIM - y) / CUP_DEPTH;
  const float cupHalfWidth = down >= 0.0f && down <= 1.0f ? CUP_HALF_WIDTH * std::sqrt(1.0f - down * down) : -1.0f;
  const bool cup = std::abs(x) <= cupHalfWidth;
  const bool cupEdge = cup && (std::abs(x) > cupHalfWidth - 0.08f || y > RIM - 0.08f);
  // Handles: small rings at the upper sides of the cup.
  const float ring = std::hypot(std::abs(x) - 0.6f, y - 0.55f);
  const bool handle = std::abs(x) > 0.55f && ring > 0.09f && ring < 0.18f;
  const bool stem = std::abs(x) < 0.09f && y <= RIM - CUP_DEPTH + 0.05f && y > -0.55f;
  const bool knot = std::hypot(x, (y + 0.2f) * 1.6f) < 0.15f;
  const bool foot = y <= -0.52f && y >= -0.85f && std::abs(x) < 0.22f + 0.5f * (-0.52f - y);
  if (!cup && !handle && !stem && !knot && !foot) return Color::Clear();
  if (handle || cupEdge || knot) return EDGE;
  if (foot && y < -0.78f) return EDGE;
  const float shine = std::max(0.0f, 1.0f - std::hypot(x + 0.28f, y - 0.55f) / 0.2f);
  const float light = std::clamp(0.6f - 0.5f * x, 0.0f, 1.0f);
  return Lerp(Lerp(EDGE, BODY, light), SHINE, shine);
}

}  // namespace

std::shared_ptr<Sprite> Sprites::AppIcon() {
  static const std::shared_ptr<Sprite> icon = Draw("app-icon", APP_ICON_SIZE, AppIconShade);
  return icon;
}

std::shared_ptr<Sprite> Sprites::Draw(const std::string& name, int size, const Shade& shade) {
  auto texture = std::make_shared<Texture>(size, size, name);
  // A few colours of the shade tell a kept picture of another shade from this one's.
  std::vector<float> probe;
  for (int i = 0; i < PROBES; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / PROBES;
    const Color c = shade(std::sin(t * 37.0f), std::cos(t * 23.0f));
    probe.insert(probe.end(), {c.r, c.g, c.b, c.a});
  }
  if (!PictureCache::Load(*texture, probe)) {
    Paint(*texture, shade);
    PictureCache::Store(*texture, probe);
  }
  texture->Apply();
  return std::make_shared<Sprite>(texture, name);
}

void Sprites::Paint(Texture& texture, const Shade& shade) {
  const int size = texture.GetWidth();
  const auto pixels = static_cast<float>(size);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < SUPERSAMPLE; ++sy) {
        for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
          const float x = ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / SUPERSAMPLE) / pixels) * 2.0f - 1.0f;
          const float y = 1.0f - ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / SUPERSAMPLE) / pixels) * 2.0f;
          const Color c = shade(x, y);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      // A texture's row 0 is its bottom row: the picture's top (y = 1) goes in the last row.
      texture.SetPixel(px, size - 1 - py, a > 0 ? Color(r / a, g / a, b / a, a / (SUPERSAMPLE * SUPERSAMPLE)) : Color::Clear());
    }
  }
}

std::shared_ptr<Sprite> Sprites::Heart() {
  static const std::shared_ptr<Sprite> heart = Draw("heart", SIZE, HeartShade);
  return heart;
}

std::shared_ptr<Sprite> Sprites::Coin() {
  static const std::shared_ptr<Sprite> coin = Draw("coin", SIZE, CoinShade);
  return coin;
}

std::shared_ptr<Sprite> Sprites::FilledStar() {
  static const std::shared_ptr<Sprite> star =
      Draw("star", SIZE, [](float x, float y) { return InsideStar(x, y, 0.95f, 0.42f) ? STAR_GOLD : Color::Clear(); });
  return star;
}

std::shared_ptr<Sprite> Sprites::EmptyStar() {
  static const std::shared_ptr<Sprite> star = Draw("star-empty", SIZE, [](float x, float y) {
    if (!InsideStar(x, y, 0.95f, 0.42f)) return Color::Clear();
    return InsideStar(x, y, 0.8f, 0.34f) ? STAR_EMPTY : STAR_EDGE;
  });
  return star;
}

std::shared_ptr<Sprite> Sprites::Pause() {
  static const std::shared_ptr<Sprite> bars = Draw("pause", SIZE, PauseShade);
  return bars;
}

std::shared_ptr<Sprite> Sprites::ArrowRight() {
  static const std::shared_ptr<Sprite> arrow = Draw("arrow-right", SIZE, ArrowShade);
  return arrow;
}

std::shared_ptr<Sprite> Sprites::ArrowLeft() {
  static const std::shared_ptr<Sprite> arrow = Draw("arrow-left", SIZE, [](float x, float y) { return ArrowShade(-x, y); });
  return arrow;
}

std::shared_ptr<Sprite> Sprites::Lock() {
  static const std::shared_ptr<Sprite> lock = Draw("lock", SIZE, LockShade);
  return lock;
}

std::shared_ptr<Sprite> Sprites::Goblet() {
  static const std::shared_ptr<Sprite> goblet = Draw("goblet", SIZE, GobletShade);
  return goblet;
}

// A road at night running to the horizon: the backdrop of every menu screen.
std::shared_ptr<Sprite> Sprites::MenuBackdrop() {
  static const std::shared_ptr<Sprite> picture = Draw("menu-backdrop", 256, [](float x, float y) {
    constexpr float HORIZON = 0.05f;
    if (y > HORIZON) {
      const float t = std::clamp((y - HORIZON) / (1.0f - HORIZON), 0.0f, 1.0f);
      Color sky = Lerp(Color(0.32f, 0.12f, 0.42f, 1), Color(0.04f, 0.05f, 0.16f, 1), std::sqrt(t));
      const float glow = std::max(0.0f, 1.0f - std::hypot(x * 0.6f, (y - HORIZON) * 2.5f));
      return Lerp(sky, Color(1.0f, 0.45f, 0.3f, 1), glow * glow * 0.55f);
    }
    // Below the horizon: the road narrows towards a vanishing point at the centre.
    const float depth = (HORIZON - y) / (1.0f + HORIZON);  // 0 at the horizon, 1 at the bottom
    const float halfWidth = 0.04f + depth * 1.1f;
    const float across = x / halfWidth;  // -1 to 1 on the road
    const Color ground = Lerp(Color(0.03f, 0.08f, 0.07f, 1), Color(0.02f, 0.12f, 0.08f, 1), depth);
    if (std::abs(across) > 1.0f) return ground;
    if (std::abs(across) > 0.93f) return Color(1.0f, 0.55f, 0.2f, 1);  // glowing edges
    Color road = Lerp(Color(0.09f, 0.09f, 0.14f, 1), Color(0.16f, 0.16f, 0.22f, 1), depth);
    // Lane lines between five lanes, dashed: dashes grow towards the viewer.
    const float lane = (across + 1.0f) * 2.5f;
    const bool onLine = std::abs(lane - std::round(lane)) < 0.05f && std::round(lane) > 0 && std::round(lane) < 5;
    const bool dash = std::fmod(std::log(depth + 0.02f) * 6.0f + 40.0f, 2.0f) < 1.0f;
    if (onLine && dash) road = Lerp(road, Color(0.9f, 0.9f, 1.0f, 1), 0.7f);
    return road;
  });
  return picture;
}
