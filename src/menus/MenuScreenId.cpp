/*
 * Compares the scene's children with the ids in both directions: first each id must have its
 * child, then each child with the menu prefix must have its id. The first mismatch throws.
 */
#include "menus/MenuScreenId.h"

#include <stdexcept>
#include <string>

#include "menus/MenuNavigator.h"
#include "platform/Transform.h"

namespace {

// Compares whole names, so with ids 0 to 7 both "_menu_8" and "_menu_07" count as having no id.
bool IsScreenOfAnId(const std::string& name) {
  for (int menuId = 0; menuId < MENU_SCREEN_COUNT; ++menuId) {
    if (name == MenuNavigator::ScreenName(menuId)) return true;
  }
  return false;
}

}  // namespace

void CheckMenuScreens(const Transform& menusParent) {
  for (int menuId = 0; menuId < MENU_SCREEN_COUNT; ++menuId) {
    if (!menusParent.FindChild(MenuNavigator::ScreenName(menuId))) {
      throw std::logic_error("Menus: the menu scene has no screen " + MenuNavigator::ScreenName(menuId) + " under " +
                             menusParent.GetName() + " (every MenuScreenId needs its screen)");
    }
  }
  for (const Transform* child : menusParent.GetChildren()) {
    const std::string& name = child->GetName();
    // Children without the prefix are passed over, so other objects may sit beside the screens.
    if (name.starts_with(MenuNavigator::MENU_PREFIX) && !IsScreenOfAnId(name)) {
      throw std::logic_error("Menus: the menu scene has a screen " + name + " under " + menusParent.GetName() +
                             " that no MenuScreenId names");
    }
  }
}
