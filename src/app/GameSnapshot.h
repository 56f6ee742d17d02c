#pragma once
// The game's side of the driver: the "game" answer and starting runs as the menus do.

#include <optional>
#include <string>

#include "platform/Json.h"

namespace app {

// The game's own state: menu, world, mode, cheat flag, coins and, during a run, the run.
Json DescribeGame();
// Starts a run the way the menus start it; an error text when the request is not possible.
std::string StartRun(bool endless, std::optional<int> worldId);
// Starts the day's daily run as the main menu's "Daily Run" does.
void StartDailyRun();
// True once the run scene that StartRun loaded has started its components, and is still running.
bool RunHasStarted();
// True while the run scene that StartRun asked for is the loaded scene (its run may have asked
// for the menus again already).
bool RunSceneLoaded();
// Why the run scene that StartRun loaded did not start: the first component hook that failed
// since the request, or empty.
std::string RunStartFailure();
// Returns all static game state to a fresh start.
void ResetGame();

}  // namespace app
