/*
 * Maps the main game and the worlds to leaderboard identifiers and back to readable names. An
 * identifier below the minimum length becomes an empty string, or is left out of the list, so
 * callers only need to test for empty. Nothing is cached here: each call reads the config or the
 * world table again.
 */
#include "run/Leaderboards.h"

#include "content/World.h"
#include "platform/Config.h"
#include "run/GameServicesManager.h"

namespace {
// A shorter identifier is a placeholder: no board of its own.
bool IsBoard(std::string_view leaderboardId) { return leaderboardId.size() >= GameServicesManager::MIN_LEADERBOARD_ID_LENGTH; }
}  // namespace

std::string Leaderboards::MainId() {
  const std::string id = Config::GetString(MAIN_ID_CONFIG);
  return IsBoard(id) ? id : std::string();
}

std::string Leaderboards::IdFor(const World* world) {
  if (!world) return MainId();
  // A world without a board gets no fallback to the main one.
  return IsBoard(world->leaderboardId) ? world->leaderboardId : std::string();
}

std::vector<std::string> Leaderboards::All() {
  std::vector<std::string> ids;
  if (const std::string main = MainId(); !main.empty()) ids.push_back(main);
  for (const World* world : World::GetWorlds()) {
    if (IsBoard(world->leaderboardId)) ids.push_back(world->leaderboardId);
  }
  return ids;
}

std::string Leaderboards::Title(std::string_view leaderboardId) {
  if (leaderboardId == MainId()) return std::string(MAIN_TITLE);
  for (const World* world : World::GetWorlds()) {
    if (world->leaderboardId == leaderboardId) return world->name;
  }
  return std::string(leaderboardId);
}
