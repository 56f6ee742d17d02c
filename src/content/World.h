#pragma once
// The ten playable worlds: name, difficulty, track rules, theme, price, garage rewards,
// leaderboard and star thresholds, each with its stored progress. The table is built on first
// use (loading every world's progress) and its objects live until ResetTable.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/WorldProgress.h"

class WorldDifficulty;
class WorldSettings;
class WorldTheme;

class World {
 public:
  static constexpr int WORLDS_COUNT = 10;
  static constexpr int REWARDS_PER_WORLD = 4;
  static constexpr int WORLD_PRICE = 25000;
  // Win chance the next garage reward needs; a world with n rewards walks the last n entries.
  static constexpr std::array<float, 4> vehicleWinChances{0.5f, 0.25f, 0.15f, 0.1f};

  // The world with this id, 0 to WORLDS_COUNT - 1 (anything else is a programming error).
  static World& GetWorld(int id);
  // True when id names a world (for ids that come from outside, e.g. the driver).
  static bool IsWorldId(int id);
  static const std::vector<World*>& GetWorlds();
  // All worlds by ascending difficulty; equal difficulties in descending table order.
  static std::vector<World*> GetWorldsSortedByDifficulty();
  // Sum of the garage rewards all worlds hand out.
  static int GetTotalRewardsAvailable();
  // Drops the table and the loaded progress; the next use rebuilds and reloads from the store.
  static void ResetTable();

  float GetNextVehiclePrizeChanceRequired() const;
  // 0 to 3: the most stars whose threshold score reaches.
  int GetStarsForScore(int score) const;
  // 1 to 3 when score equals that star's threshold exactly, else -1.
  int GetStarsForExactScore(int score) const;
  int GetHiscoreStars() const;
  // Stars of lastScore; 0 while no endless run was played here.
  int GetLastScoreStars() const;

  int GetUnlockableRewards() const { return unlockableRewards; }
  const std::array<int, 3>& GetScoresForStars() const { return scoresForStars; }
  WorldProgress& GetWorldProgress() { return worldProgress; }
  // Reads the world's stored progress afresh, as the table does when it is built.
  void ReloadProgress();
  const WorldProgress& GetWorldProgress() const { return worldProgress; }

  const int id;
  const std::string name;
  const std::string leaderboardId;
  const int price;
  const WorldDifficulty* const difficulty;
  const WorldSettings* const worldSettings;
  const WorldTheme* const worldTheme;
  // Score of the current or last endless run here in this application run; -1 until one is
  // played. Written by the run on every score change; not stored.
  int lastScore = -1;

  World(const World&) = delete;
  World& operator=(const World&) = delete;

 private:
  friend struct WorldTable;
  World(std::string name, std::string leaderboardId, const WorldDifficulty& difficulty,
        const WorldSettings& settings, const WorldTheme& theme);
  World& SetAlwaysUnlocked();
  World& SetUnlockableRewards(int rewards);
  void ComputeScoresForStars();
  void RepairProgress();

  WorldProgress worldProgress;
  bool alwaysUnlocked = false;
  int unlockableRewards = REWARDS_PER_WORLD;
  std::array<int, 3> scoresForStars{};
};
