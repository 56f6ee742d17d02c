#pragma once
// The game's side of the driver: the "game" answer and starting runs as the menus do.

#include <optional>
#include <string>

#include "platform/Json.h"

namespace app {

// The game's own state: menu, world, mode, cheat flag, coins and, during a run, the run.
Json DescribeGame();
// Prepares and loads a run as the menus would; an error text when the request is not possible.
std::string StartRun(bool endless, std::optional<int> worldId);
// True once the run scene that StartRun loaded has started its components.
bool RunHasStarted();
// Returns all static game state to a fresh start.
void ResetGame();

}  // namespace app
