#pragma once
// The leaderboard screen in the menus' look, for the game-services client to show: the menus'
// backdrop, "Back" at the top left, and a panel for each board, named after its world (or the
// main endless game), with its ten best scores and their days, the player's latest marked.

#include <functional>
#include <vector>

#include "platform/GameServices.h"

class Transform;

class LeaderboardScreen {
 public:
  // Names of the screen's parts, for the driver and tests; the title, the rows and the back
  // control are named as on the client's plain screen, so that scripts find them on either.
  static constexpr const char* TITLE_NAME = "_LeaderboardTitle";
  static constexpr const char* ROWS_NAME = "_LeaderboardRows";
  static constexpr const char* BACK_NAME = "_LeaderboardClose";
  static constexpr const char* BOARD_PREFIX = "_Board ";  // and the board's id
  static constexpr const char* BOARD_TITLE_NAME = "_Board Title";
  static constexpr const char* ROW_PREFIX = "_Row ";  // and the rank, from 1
  static constexpr const char* NEWEST_NAME = "_Newest";
  static constexpr const char* NO_SCORES_TEXT = "No scores yet";
  static constexpr const char* NEWEST_TEXT = "NEW";

  // Fills the client's screen (see engine LocalGameServices::ScreenBuilder).
  static void Build(Transform& screen, const std::vector<Leaderboard>& boards, bool all, const std::function<void()>& close);
  // The boards the screen shows: the given one, or for all of them every board of the game in
  // its order (those without a score empty) and then any other board the client keeps.
  static std::vector<Leaderboard> BoardsToShow(const std::vector<Leaderboard>& boards, bool all);
};
