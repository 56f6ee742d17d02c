#pragma once
// The information popup: one message and a close button. It lies active in the authored scene so
// that it is created with it, and closes itself at once; Open shows it.

#include <functional>
#include <string>

#include "content/Popups.h"
#include "menus/PopupMenu.h"
#include "platform/Object.h"
#include "platform/Text.h"

class InfoPopupMenu final : public ComponentOf<InfoPopupMenu, PopupMenu>, public IInfoPopup {
 public:
  // The instance created last, or nullptr.
  static InfoPopupMenu* INSTANCE;

  // Scene settings: the label of the message.
  Ref<Text> infoText;


  // Shows text; onClose (may be empty) runs once when the popup closes. The close button (scene
  // wiring) calls Close.
  void OpenInfoPopup(const std::string& text, std::function<void()> onClose) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
