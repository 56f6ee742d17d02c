#pragma once
// A panel of the menu scene that lies over the current screen: it opens and closes itself, runs
// its close action once, and registers with the menu navigator so that Back closes the newest
// popup first. The information and yes/no popups and the reward summary derive from it.

#include <functional>

#include "platform/Component.h"

class PopupMenu : public Component {
 public:
  // Keeps onClose (may be empty), registers with the navigator and shows the popup. Opening an
  // open popup replaces its close action and registers it again.
  virtual void Open(std::function<void()> onClose);
  // Runs the close action if there still is one (while the popup is visible), then hides the
  // popup. Does not unregister it: the navigator takes it off its list on Back or a screen change.
  void Close();
  // The popup's object is active in the hierarchy.
  bool IsOpen() const;
  // Closes a popup that is visible without having been opened through Open (scene wiring such as
  // the end of a popup animation can show it).
  void CheckClose();
  // The popup was opened through Open and not closed since.
  bool IsOpened() const { return isOpened; }

 protected:
  PopupMenu() = default;
  PopupMenu(const PopupMenu& original) = default;

 private:
  std::function<void()> onClose;
  bool isOpened = false;
};
