#pragma once
// The result popup of an endless run in the menus' look: a window over the screen the run was
// started from with the run's world, score, best, "New best!", coins and stars, a spare line,
// and "Play again", "Menu" and a spare button in a row at its foot.

class RunResultPopup;
class Transform;

class RunResultScreen {
 public:
  // Builds the popup under popupParent (the popups' canvas), below the popups already there, so
  // that a message opened over it (a score that could not be reported) shows on top.
  static RunResultPopup& Build(Transform& popupParent);
};
