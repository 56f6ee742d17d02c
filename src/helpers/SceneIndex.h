#pragma once
// The numbers under which the game's two scenes are registered and loaded.

// The menus; also the first scene of the application.
constexpr int MENU_SCENE_INDEX = 0;
// A run: the track, the player's car and the run rules.
constexpr int RUN_SCENE_INDEX = 1;
