#pragma once
// One of the five difficulty levels ("modes" on screen). Each fixes the speed band of a race in
// that mode and the coin band of its rewards. The table is generated from two rules on first use
// and never changes; worlds and cars hold pointers into it and compare them by identity.

#include <array>
#include <string>
#include <string_view>

class WorldDifficulty {
 public:
  // Width of each speed band, and the step from one difficulty to the next.
  static constexpr int SPEED_RANGE_PER_DIFFICULTY = 12;
  // Coins per unit of speed for the coin band.
  static constexpr int SPEED_TO_COIN_MULTIPLIER = 50;
  static constexpr std::array<std::string_view, 5> difficultyNames{"Easy", "Medium", "Hard", "Elite", "Legendary"};
  static constexpr int DIFFICULTIES_COUNT = static_cast<int>(difficultyNames.size());

  // The entry with this Id; the index must be 0 to 4 (anything else is a programming error).
  static const WorldDifficulty& GetDifficulty(int difficultyIndex);
  // The hardest difficulty whose MaxSpeed is strictly below speed, or nullptr (speed 20 or less).
  static const WorldDifficulty* GetMaxDifficultyForSpeed(float speed);
  static int GetMinOpponentCarSpeed(int difficultyIndex);
  static int GetMaxOpponentCarSpeed(int difficultyIndex);

  // A car of this speed is strictly faster than the fastest opponent of this mode.
  bool CarCanPlayDifficulty(float carSpeed) const;

  const int Id;
  const std::string Name;
  const int MinSpeed;       // lowest opponent speed of a race in this mode
  const int MaxSpeed;       // highest opponent speed of a race in this mode
  const int MinCoinReward;  // first-place coins at the lowest reward difficulty
  const int MaxCoinReward;  // first-place coins at the highest reward difficulty

  WorldDifficulty(const WorldDifficulty&) = delete;
  WorldDifficulty& operator=(const WorldDifficulty&) = delete;

 private:
  explicit WorldDifficulty(int id);
  friend struct DifficultyTable;
};
