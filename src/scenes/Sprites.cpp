#include "scenes/Sprites.h"

#include <cmath>
#include <functional>

namespace {

constexpr int SIZE = 128;

// A picture from a coverage function of (x, y) in [-1, 1] (y up), antialiased by supersampling.
std::shared_ptr<Sprite> Draw(const char* name, Color color, const std::function<float(float, float)>& inside,
                             Color edgeColor = Color::Clear(), const std::function<float(float, float)>& edge = nullptr) {
  auto texture = std::make_shared<Texture>(SIZE, SIZE, name);
  constexpr int SAMPLES = 4;
  for (int py = 0; py < SIZE; ++py) {
    for (int px = 0; px < SIZE; ++px) {
      float fill = 0.0f, rim = 0.0f;
      for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const float x = ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / SAMPLES) / SIZE) * 2.0f - 1.0f;
          const float y = 1.0f - ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / SAMPLES) / SIZE) * 2.0f;
          fill += inside(x, y);
          if (edge) rim += edge(x, y);
        }
      }
      fill /= SAMPLES * SAMPLES;
      rim /= SAMPLES * SAMPLES;
      Color c = color.WithAlpha(color.a * fill);
      if (edge && rim > 0) c = Lerp(c, edgeColor, rim).WithAlpha(std::max(c.a, rim * edgeColor.a));
      texture->SetPixel(px, py, c);
    }
  }
  texture->Apply();
  return std::make_shared<Sprite>(texture, name);
}

float Heart(float x, float y) {
  // The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled into the square.
  const float hx = x * 1.25f, hy = y * 1.25f + 0.2f;
  const float a = hx * hx + hy * hy - 1.0f;
  return a * a * a - hx * hx * hy * hy * hy <= 0.0f ? 1.0f : 0.0f;
}

float Star(float x, float y, float outer, float inner) {
  const float angle = std::atan2(x, y);
  const float r = std::sqrt(x * x + y * y);
  const float sector = 2.0f * 3.14159265f / 5.0f;
  float a = std::fmod(angle + sector * 10.0f, sector) / sector;  // 0..1 within a point
  a = std::abs(a - 0.5f) * 2.0f;                                   // 1 at the tips, 0 between
  const float limit = inner + (outer - inner) * a;
  return r <= limit ? 1.0f : 0.0f;
}

std::shared_ptr<Sprite> heart, coin, filledStar, emptyStar, pauseBars, lock;

}  // namespace

std::shared_ptr<Sprite> Sprites::Heart() {
  if (!heart) heart = Draw("heart", Color(0.95f, 0.15f, 0.3f, 1), ::Heart);
  return heart;
}

std::shared_ptr<Sprite> Sprites::Coin() {
  if (!coin) {
    coin = Draw(
        "coin", Color(1.0f, 0.8f, 0.15f, 1), [](float x, float y) { return x * x + y * y <= 0.9f ? 1.0f : 0.0f; },
        Color(0.75f, 0.5f, 0.05f, 1), [](float x, float y) {
          const float r = std::sqrt(x * x + y * y);
          return (r > 0.62f && r < 0.72f) || (r > 0.86f && r < 0.95f) ? 1.0f : 0.0f;
        });
  }
  return coin;
}

std::shared_ptr<Sprite> Sprites::FilledStar() {
  if (!filledStar) filledStar = Draw("star", Color(1.0f, 0.85f, 0.1f, 1), [](float x, float y) { return Star(x, y, 0.95f, 0.42f); });
  return filledStar;
}

std::shared_ptr<Sprite> Sprites::EmptyStar() {
  if (!emptyStar) {
    emptyStar = Draw("star-empty", Color(0.25f, 0.25f, 0.3f, 0.8f), [](float x, float y) { return Star(x, y, 0.95f, 0.42f); },
                     Color(0.6f, 0.6f, 0.65f, 1), [](float x, float y) {
                       return Star(x, y, 0.95f, 0.42f) > 0 && Star(x, y, 0.8f, 0.34f) == 0 ? 1.0f : 0.0f;
                     });
  }
  return emptyStar;
}

std::shared_ptr<Sprite> Sprites::Pause() {
  if (!pauseBars) {
    pauseBars = Draw("pause", Color::White(), [](float x, float y) {
      const bool bar = (std::abs(x + 0.35f) < 0.17f || std::abs(x - 0.35f) < 0.17f) && std::abs(y) < 0.7f;
      return bar ? 1.0f : 0.0f;
    });
  }
  return pauseBars;
}

std::shared_ptr<Sprite> Sprites::Lock() {
  if (!lock) {
    lock = Draw("lock", Color(0.85f, 0.85f, 0.9f, 1), [](float x, float y) {
      const bool body = std::abs(x) < 0.6f && y < 0.1f && y > -0.85f;
      const float r = std::sqrt(x * x + (y - 0.1f) * (y - 0.1f));
      const bool shackle = y > 0.1f && r > 0.32f && r < 0.5f;
      return body || shackle ? 1.0f : 0.0f;
    });
  }
  return lock;
}

void Sprites::Reset() { heart = coin = filledStar = emptyStar = pauseBars = lock = nullptr; }
