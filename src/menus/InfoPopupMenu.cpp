#include "menus/InfoPopupMenu.h"

#include "helpers/SceneInstance.h"

InfoPopupMenu* InfoPopupMenu::INSTANCE = nullptr;

void InfoPopupMenu::OpenInfoPopup(const std::string& text, std::function<void()> onClose) {
  if (infoText) infoText->SetText(text);
  Open(std::move(onClose));
}

void InfoPopupMenu::Awake() {
  SceneInstance<InfoPopupMenu>::Publish(this);
  Popups::SetInfo(this);
  // Authored visible so that it exists from the start; hidden until something opens it.
  CheckClose();
}

void InfoPopupMenu::OnDestroy() {
  SceneInstance<InfoPopupMenu>::Withdraw(this);
  Popups::ClearInfo(this);
}
