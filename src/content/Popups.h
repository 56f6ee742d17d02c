#pragma once
// The two popups every screen uses, as the folders below the menus see them: the information
// popup with one text and the yes/no question. The menu scene's InfoPopupMenu and YesNoPopupMenu
// register themselves here when they are created; a scene without them (the run scene) has none,
// and a message meant for the player is then written to the log instead of being lost silently.

#include <functional>
#include <string>

class IInfoPopup {
 public:
  virtual ~IInfoPopup() = default;
  // Shows text; onClose (may be empty) runs once when the popup closes.
  virtual void OpenInfoPopup(const std::string& text, std::function<void()> onClose) = 0;
};

class IYesNoPopup {
 public:
  virtual ~IYesNoPopup() = default;
  // Asks text; onYes runs when the player confirms, onClose when the question closes either way.
  virtual void OpenYesNoPopup(const std::string& text, std::function<void()> onYes, std::function<void()> onClose) = 0;
};

class Popups {
 public:
  // The popups of the current menu scene, or nullptr.
  static IInfoPopup* GetInfo() { return info; }
  static IYesNoPopup* GetYesNo() { return yesNo; }
  // A popup registers itself when it is created and leaves when it is destroyed.
  static void SetInfo(IInfoPopup* popup) { info = popup; }
  static void SetYesNo(IYesNoPopup* popup) { yesNo = popup; }
  static void ClearInfo(const IInfoPopup* popup) {
    if (info == popup) info = nullptr;
  }
  static void ClearYesNo(const IYesNoPopup* popup) {
    if (yesNo == popup) yesNo = nullptr;
  }

  // The information popup with text; without one, a log line with the text.
  static void ShowInfo(const std::string& text, std::function<void()> onClose = {});
  // The question; without one, a log line and no answer (nothing is bought, nothing given).
  static void AskYesNo(const std::string& text, std::function<void()> onYes, std::function<void()> onClose = {});

 private:
  static IInfoPopup* info;
  static IYesNoPopup* yesNo;
};
