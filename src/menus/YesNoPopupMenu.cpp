#include "menus/YesNoPopupMenu.h"

#include "platform/StaticState.h"

YesNoPopupMenu* YesNoPopupMenu::INSTANCE = nullptr;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] { YesNoPopupMenu::INSTANCE = nullptr; });
}  // namespace

void YesNoPopupMenu::OpenYesNoPopup(const std::string& question, std::function<void()> yesAction,
                                    std::function<void()> onClose) {
  if (text) text->SetText(question);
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
  INSTANCE = this;
  Popups::SetYesNo(this);
  CheckClose();
}

void YesNoPopupMenu::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
  Popups::ClearYesNo(this);
}
