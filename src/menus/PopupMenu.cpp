/*
 * Keeps a popup's visibility, its opened flag and its one-time close action in step: Open stores
 * the action and registers before showing, and Close runs the action before hiding.
 */
#include "menus/PopupMenu.h"

#include "menus/MenuNavigator.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

void PopupMenu::Open(std::function<void()> onCloseAction) {
  onClose = std::move(onCloseAction);
  isOpened = true;
  if (MenuNavigator::INSTANCE) {
    MenuNavigator::INSTANCE->RegisterOpenPopupMenu(*this);
  } else {
    Log::Warning("Menus: a popup opened without a menu navigator; Back will not close it");
  }
  // Shown last, so components enabled by this find the popup already opened and registered.
  GetSceneObject().SetActive(true);
}

void PopupMenu::Close() {
  if (onClose) {
    // Forgotten before it runs, so that a close action that closes the popup again runs once.
    std::function<void()> action = std::move(onClose);
    // A moved-from std::function has no specified value, so it is emptied explicitly.
    onClose = nullptr;
    action();
  }
  GetSceneObject().SetActive(false);
  isOpened = false;
}

bool PopupMenu::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }

void PopupMenu::CheckClose() {
  if (IsOpen() && !isOpened) Close();
}
