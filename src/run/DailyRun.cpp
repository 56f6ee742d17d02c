#include "run/DailyRun.h"

#include <cstdint>

#include <fmt/format.h>

#include "content/Global.h"
#include "content/World.h"
#include "platform/Calendar.h"
#include "platform/StaticState.h"
#include "run/RunRecorder.h"

namespace {

std::optional<DailyRun::Day> played;

// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] { played.reset(); });

constexpr std::uint32_t FNV_OFFSET = 2166136261u;
constexpr std::uint32_t FNV_PRIME = 16777619u;

std::uint32_t Fnv1a(std::string_view text, std::uint32_t hash = FNV_OFFSET) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= FNV_PRIME;
  }
  return hash;
}

std::string Digits(std::chrono::year_month_day date) {
  return fmt::format("{:04}{:02}{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

// The worlds split in two halves, the even ids and the odd ones; a day takes its world from the
// half of its number's parity.
constexpr int HALF_OF_THE_WORLDS = World::WORLDS_COUNT / 2;
static_assert(World::WORLDS_COUNT % 2 == 0, "the daily run takes its worlds from two halves of equal size");

}  // namespace

DailyRun::Day DailyRun::Of(std::chrono::year_month_day date) {
  return Day{date, Calendar::Format(date), SeedOf(date), WorldOf(date)};
}

DailyRun::Day DailyRun::Today() { return Of(Calendar::Today()); }

unsigned DailyRun::SeedOf(std::chrono::year_month_day date) { return Fnv1a(Digits(date)); }

int DailyRun::WorldOf(std::chrono::year_month_day date) {
  const long long dayNumber = std::chrono::sys_days(date).time_since_epoch().count();
  const int parity = static_cast<int>(((dayNumber % 2) + 2) % 2);
  // The digits again, followed by a letter of their own, so that the world does not follow the seed.
  const int inHalf = static_cast<int>(Fnv1a("w", Fnv1a(Digits(date))) % HALF_OF_THE_WORLDS);
  return inHalf * 2 + parity;
}

std::string DailyRun::ShareText(std::string_view dateText, int score) {
  return std::string(SHARE_PREFIX) + std::string(dateText) + ": " + std::to_string(score);
}

void DailyRun::Prepare(const Day& day) {
  played = day;
  Global::world = &World::GetWorld(day.worldId);
  Global::endlessGame = true;
  RunRecorder::RequestSeed(day.seed);
}

void DailyRun::Clear() { played.reset(); }

const std::optional<DailyRun::Day>& DailyRun::GetPlayed() { return played; }
