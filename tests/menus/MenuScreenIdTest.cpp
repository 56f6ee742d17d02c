// The check the menu scene makes when it is built: a screen for every MenuScreenId, and no
// numbered screen without one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "menus/MenuNavigator.h"
#include "menus/MenuScreenId.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class MenuScreenIdTest : public GameTest {};

TEST_F(MenuScreenIdTest, EveryIdNeedsItsScreenAndEveryNumberedScreenAnId) {
  const struct {
    const char* name;
    int missing;  // the screen left out, or -1
    int extra;    // a numbered screen added, or -1
    const char* error;  // "" when the screens are right
  } cases[] = {
      {"every screen", -1, -1, ""},
      {"a screen missing in the middle", HOW_TO_PLAY_SCREEN, -1,
       "Menus: the menu scene has no screen _menu_4 under _Menus (every MenuScreenId needs its screen)"},
      {"the last screen missing", DAILY_SCREEN, -1,
       "Menus: the menu scene has no screen _menu_7 under _Menus (every MenuScreenId needs its screen)"},
      {"a screen past the ids", -1, MENU_SCREEN_COUNT,
       "Menus: the menu scene has a screen _menu_8 under _Menus that no MenuScreenId names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = SceneObject::Create("_Menus");
    SceneObject::Create("_Backdrop", &parent.GetTransform());  // other children are no screens
    for (int menuId = 0; menuId < MENU_SCREEN_COUNT; ++menuId) {
      if (menuId != c.missing) SceneObject::Create(MenuNavigator::ScreenName(menuId), &parent.GetTransform());
    }
    if (c.extra >= 0) SceneObject::Create(MenuNavigator::ScreenName(c.extra), &parent.GetTransform());
    if (c.error[0] == '\0') {
      EXPECT_NO_THROW(CheckMenuScreens(parent.GetTransform()));
    } else {
      try {
        CheckMenuScreens(parent.GetTransform());
        ADD_FAILURE() << "no error";
      } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), c.error);
      }
    }
    SceneObject::Destroy(parent);
    RunFrames(1);
  }
}

// The numbers the driver's game.menu reports and scripts use (docs/driver.md): a screen keeps its
// number.
TEST_F(MenuScreenIdTest, TheScreensKeepTheNumbersAndNamesThatScriptsUse) {
  const struct {
    MenuScreenId screen;
    int number;
    const char* name;
  } screens[] = {
      {MAIN_MENU_SCREEN, 0, "_menu_0"},   {OPTIONS_SCREEN, 1, "_menu_1"},     {GARAGE_SCREEN, 2, "_menu_2"},
      {PRIZE_SCREEN, 3, "_menu_3"},       {HOW_TO_PLAY_SCREEN, 4, "_menu_4"}, {WORLD_LIST_SCREEN, 5, "_menu_5"},
      {SELECTED_WORLD_SCREEN, 6, "_menu_6"}, {DAILY_SCREEN, 7, "_menu_7"},
  };
  EXPECT_EQ(MENU_SCREEN_COUNT, 8);
  for (const auto& s : screens) {
    EXPECT_EQ(static_cast<int>(s.screen), s.number) << s.name;
    EXPECT_EQ(MenuNavigator::ScreenName(s.screen), s.name);
  }
  EXPECT_EQ(MenuNavigator::ScreenName(12), "_menu_12") << "in plain decimal";
}

}  // namespace
