#pragma once
// The menu scene's screens by number: the one home of the numbers. Screen n is the child
// MenuNavigator::ScreenName(n) ("_menu_n") of the navigator's menusParent; buttons open it with
// MenuNavigator::ShowMenu(n), and the driver's game.menu reports it. The numbers run without gaps
// from 0, and a screen keeps its number: scripts rely on them.

class Transform;

// On int, as a layer is: an id is the very number that ShowMenu takes and the navigator keeps
// (currentMenuId, the back stack).
enum MenuScreenId : int {
  MAIN_MENU_SCREEN = 0,
  OPTIONS_SCREEN = 1,
  GARAGE_SCREEN = 2,
  // The before-race prize screen.
  PRIZE_SCREEN = 3,
  HOW_TO_PLAY_SCREEN = 4,
  WORLD_LIST_SCREEN = 5,
  // The screen of the selected world.
  SELECTED_WORLD_SCREEN = 6,
  // The daily run's board, where a daily run comes back to.
  DAILY_SCREEN = 7,
};
// The number of screens: every id below it has its screen.
constexpr int MENU_SCREEN_COUNT = 8;

// Checks that menusParent holds a screen for every id and no numbered screen besides; throws
// std::logic_error naming the first that is missing or has no id.
void CheckMenuScreens(const Transform& menusParent);
