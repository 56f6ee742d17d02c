/*
 * Carries a question's yes action from opening to the yes button, and registers the popup both as
 * INSTANCE and with Popups from Awake until it is destroyed.
 */
#include "menus/YesNoPopupMenu.h"

#include "helpers/SceneInstance.h"

YesNoPopupMenu* YesNoPopupMenu::INSTANCE = nullptr;

void YesNoPopupMenu::OpenYesNoPopup(const std::string& question, std::function<void()> yesAction,
                                    std::function<void()> onClose) {
  if (text) text->SetText(question);
  // Replaces the previous question's action, so with an empty one the yes button just closes.
  onYes = std::move(yesAction);
  Open(std::move(onClose));
}

void YesNoPopupMenu::OnYes() {
  // A copy runs: the yes action may open this question again with another action.
  if (onYes) {
    const std::function<void()> action = onYes;
    action();
  }
  Close();
}

void YesNoPopupMenu::Awake() {
  SceneInstance<YesNoPopupMenu>::Publish(this);
  Popups::SetYesNo(this);
  CheckClose();
}

void YesNoPopupMenu::OnDestroy() {
  SceneInstance<YesNoPopupMenu>::Withdraw(this);
  Popups::ClearYesNo(this);
}
