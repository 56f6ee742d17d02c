#include "menus/InfoPopupMenu.h"

#include "platform/StaticState.h"

InfoPopupMenu* InfoPopupMenu::INSTANCE = nullptr;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] { InfoPopupMenu::INSTANCE = nullptr; });
}  // namespace

void InfoPopupMenu::OpenInfoPopup(const std::string& text, std::function<void()> onClose) {
  if (infoText) infoText->SetText(text);
  Open(std::move(onClose));
}

void InfoPopupMenu::Awake() {
  INSTANCE = this;
  Popups::SetInfo(this);
  // Authored visible so that it exists from the start; hidden until something opens it.
  CheckClose();
}

void InfoPopupMenu::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
  Popups::ClearInfo(this);
}
