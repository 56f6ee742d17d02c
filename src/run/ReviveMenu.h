#pragma once
// The revive screen of an endless run: watch a rewarded video for 5 lives, or end the run.

#include <string_view>

#include "platform/Component.h"

class ReviveMenu final : public ComponentOf<ReviveMenu> {
 public:
  static constexpr int REVIVE_LIVES = 5;
  static constexpr std::string_view VIDEO_IN_PROGRESS_TEXT = "Another video is still in progress. Try again once it has ended.";

  // Closes the screen, opens the pause screen and asks for a video; watched to the end it gives
  // exactly 5 lives, any other outcome ends the run. While another video is still in progress
  // the question stays open and the information popup says why.
  void OnYes();
  // Ends the run.
  void OnNo();
};
