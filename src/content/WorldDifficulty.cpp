#include "content/WorldDifficulty.h"

#include <memory>
#include <stdexcept>
#include <string>

// The difficulties are pure rule-derived data with nothing loaded, so the table is built once for
// the process and never dropped: worlds and cars keep pointing at the same objects.
struct DifficultyTable {
  std::array<std::unique_ptr<const WorldDifficulty>, WorldDifficulty::DIFFICULTIES_COUNT> entries;

  DifficultyTable() {
    for (int i = 0; i < WorldDifficulty::DIFFICULTIES_COUNT; ++i) entries[i].reset(new WorldDifficulty(i));
  }

  static const DifficultyTable& Get() {
    static const DifficultyTable table;
    return table;
  }
};

namespace {
// Lowest opponent speed of the easiest mode.
constexpr int BASE_MIN_SPEED = 8;
// Highest opponent speed of the easiest mode.
constexpr int BASE_MAX_SPEED = 20;
}  // namespace

WorldDifficulty::WorldDifficulty(int id)
    : Id(id),
      Name(difficultyNames[id]),
      MinSpeed(GetMinOpponentCarSpeed(id)),
      MaxSpeed(GetMaxOpponentCarSpeed(id)),
      MinCoinReward(MinSpeed * SPEED_TO_COIN_MULTIPLIER),
      MaxCoinReward(MaxSpeed * SPEED_TO_COIN_MULTIPLIER) {}

int WorldDifficulty::GetMinOpponentCarSpeed(int difficultyIndex) {
  return BASE_MIN_SPEED + SPEED_RANGE_PER_DIFFICULTY * difficultyIndex;
}

int WorldDifficulty::GetMaxOpponentCarSpeed(int difficultyIndex) {
  return BASE_MAX_SPEED + SPEED_RANGE_PER_DIFFICULTY * difficultyIndex;
}

const WorldDifficulty& WorldDifficulty::GetDifficulty(int difficultyIndex) {
  if (difficultyIndex < 0 || difficultyIndex >= DIFFICULTIES_COUNT) {
    throw std::out_of_range("WorldDifficulty: no difficulty with index " + std::to_string(difficultyIndex));
  }
  return *DifficultyTable::Get().entries[difficultyIndex];
}

const WorldDifficulty* WorldDifficulty::GetMaxDifficultyForSpeed(float speed) {
  for (int i = DIFFICULTIES_COUNT - 1; i >= 0; --i) {
    const WorldDifficulty& difficulty = GetDifficulty(i);
    if (static_cast<float>(difficulty.MaxSpeed) < speed) return &difficulty;
  }
  return nullptr;
}

bool WorldDifficulty::CarCanPlayDifficulty(float carSpeed) const {
  return static_cast<float>(MaxSpeed) < carSpeed;
}
