#pragma once
// The game's leaderboards: the hiscore board of the main endless game and the endless board of
// each world that has one of its own. Their identifiers are configuration (the main game's under
// "leaderboards.main", the worlds' with the worlds); a world with the short placeholder has none.

#include <string>
#include <string_view>
#include <vector>

class World;

class Leaderboards {
 public:
  static constexpr const char* MAIN_ID_CONFIG = "leaderboards.main";
  static constexpr std::string_view MAIN_TITLE = "Main Endless Game";

  // The main endless game's board, "" when the config names none.
  static std::string MainId();
  // The board of an endless run: the main game's without a world, else the world's own, or ""
  // when the world has none.
  static std::string IdFor(const World* world);
  // Every board, as the list of all leaderboards shows them: the main game's, then the worlds'
  // in table order.
  static std::vector<std::string> All();
  // The name the player reads: the main game's title, a world's name, or the id itself for a
  // board the game does not know.
  static std::string Title(std::string_view leaderboardId);
};
