/*
 * Forwards messages and questions to the popups registered in two class-wide pointers, which this
 * class does not own or delete.
 */
#include "content/Popups.h"

#include "platform/Log.h"
#include "platform/StaticState.h"

IInfoPopup* Popups::info = nullptr;
IYesNoPopup* Popups::yesNo = nullptr;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] {
  Popups::SetInfo(nullptr);
  Popups::SetYesNo(nullptr);
});
}  // namespace

void Popups::ShowInfo(const std::string& text, std::function<void()> onClose) {
  if (!info) {
    Log::Warning("Popups: no information popup in this scene for \"" + text + "\"");
    return;
  }
  info->OpenInfoPopup(text, std::move(onClose));
}

void Popups::AskYesNo(const std::string& text, std::function<void()> onYes, std::function<void()> onClose) {
  if (!yesNo) {
    Log::Warning("Popups: no question popup in this scene for \"" + text + "\"");
    // Both callbacks are dropped here, onClose included, so a caller must not depend on either one
    // running.
    return;
  }
  yesNo->OpenYesNoPopup(text, std::move(onYes), std::move(onClose));
}
