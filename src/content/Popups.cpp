#include "content/Popups.h"

#include "platform/Log.h"

IInfoPopup* Popups::info = nullptr;
IYesNoPopup* Popups::yesNo = nullptr;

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
    return;
  }
  yesNo->OpenYesNoPopup(text, std::move(onYes), std::move(onClose));
}
