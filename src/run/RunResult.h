#pragma once
// The outcome of an endless run, as the menus show it after the run: its score, the best before
// it, the coins picked up, the world (none for the main endless game) and whether a cheat was
// used. The run rules record it when an endless run ends; the menu scene takes it when it loads.

#include <optional>
#include <string>

class World;

class RunResult {
 public:
  int score = 0;
  // The world of the run; nullptr for the main endless game.
  World* world = nullptr;
  // The stored hiscore of that endless mode when the run ended, before its record was stored.
  int bestBefore = 0;
  int coinsGained = 0;
  bool usedCheat = false;
  // The run was left from the pause screen.
  bool left = false;
  // The date of a daily run: its best is the day's on the daily board (bestBefore the day's best
  // before this attempt), and it reaches no leaderboard. The world is the one whose rules it took.
  std::optional<std::string> daily;

  // The run beat the hiscore and the record counts (no cheat was used), as the hiscore rules
  // decide it.
  bool IsNewBest() const;
  // The hiscore after the run: its score when it is a new best, else the one before.
  int GetBest() const;
  // Stars the score reached in its world, 0 to 3; -1 for the main endless game.
  int GetStars() const;

  // Records the outcome of the endless run that has just ended, for the menus.
  static void Record(const RunResult& result);
  // The outcome waiting for the menus, each taken once: the game services report its score, the
  // result screen shows it.
  static std::optional<RunResult> TakeUnreported();
  static std::optional<RunResult> TakeUnshown();
  // The last endless run's outcome in this application run, or nullptr.
  static const RunResult* GetLast();
};
