#include "engine/core/Clock.h"

#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/Time.h"

#include <random>

namespace engine {
namespace {
const StaticState::Reset CLOCK_RESET(StaticState::ENGINE, [] { Clock::Get().Reset(); });
}  // namespace

Clock& Clock::Get() {
  static Clock clock;
  return clock;
}
}  // namespace engine

using engine::Clock;

float Time::DeltaTime() { return Clock::Get().deltaTime; }
float Time::UnscaledDeltaTime() { return Clock::Get().unscaledDeltaTime; }
float Time::GetTimeScale() { return Clock::Get().timeScale; }
void Time::SetTimeScale(float scale) {
  Clock& clock = Clock::Get();
  clock.timeScale = scale < 0 ? 0 : scale;
  // The rest of the current frame already sees the new scale, as a real engine's does.
  clock.deltaTime = clock.unscaledDeltaTime * clock.timeScale;
}
float Time::GetTime() { return Clock::Get().time; }
double Time::RealtimeSinceStartup() { return Clock::Get().realtime; }
long Time::FrameCount() { return Clock::Get().frameCount; }

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(1);
  return generator;
}
}  // namespace

void Random::InitState(unsigned int seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Unbiased draw of an integer in [min, max).
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  do {
    draw = Generator()();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
  // 24 bits of the draw, so that 0 and 1 are both reachable.
  const std::uint32_t bits = Generator()() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }
