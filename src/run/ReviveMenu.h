#pragma once
// The revive screen of an endless run: watch a rewarded video for 5 lives, or end the run.

#include "platform/Component.h"

class ReviveMenu final : public ComponentOf<ReviveMenu> {
 public:
  static constexpr int REVIVE_LIVES = 5;

  // Closes the screen, opens the pause screen and asks for a video; watched to the end it gives
  // exactly 5 lives, any other outcome ends the run.
  void OnYes();
  // Ends the run.
  void OnNo();
};
