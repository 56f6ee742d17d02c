#pragma once
// Scene 0, the first scene of the application: the menus. A screen for each MenuScreenId (the
// main menu, the options, the garage, the before-race prize screen with the reward summary, how
// to play, the world list, the world screen and the daily run's board), checked when the scene
// is built; the information popup and the question over them; the coin balance; the
// application-wide state and the prize manager.

#include <string>

#include "menus/MenuScreenId.h"

// The objects the screens live under: the screens' canvas and, on it, the navigator's menusParent.
constexpr const char* MENU_CANVAS_NAME = "Menu Canvas";
constexpr const char* MENU_SCREENS_PARENT_NAME = "_Menus";

void BuildMenuScene();
// The path of a screen from the top of the scene, as the driver's find and click take it
// ("Menu Canvas/_Menus/_menu_2").
std::string MenuScreenPath(MenuScreenId screen);
