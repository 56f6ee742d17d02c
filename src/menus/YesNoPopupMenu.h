#pragma once
// The yes/no question: a text, a yes and a no button. It lies active in the authored scene so that
// it is created with it, and closes itself at once; Open shows it.

#include <functional>
#include <string>

#include "content/Popups.h"
#include "menus/PopupMenu.h"
#include "platform/Object.h"
#include "platform/Text.h"

class YesNoPopupMenu final : public ComponentOf<YesNoPopupMenu, PopupMenu>, public IYesNoPopup {
 public:
  // The instance created last, or nullptr.
  static YesNoPopupMenu* INSTANCE;

  // Scene settings: the label of the question.
  Ref<Text> text;


  // Asks question; onYes and onClose may be empty. The no button (scene wiring) calls Close.
  void OpenYesNoPopup(const std::string& question, std::function<void()> onYes, std::function<void()> onClose) override;
  // The yes button: the yes action (it stays set for a later press), then Close.
  void OnYes();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void()> onYes;
};
