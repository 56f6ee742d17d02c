#pragma once
// The question on the pause screen before a run is left: an endless run left ends there as a
// run whose lives are gone, a race left counts as the share of the race it reached.

#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Selectable.h"
#include "platform/Text.h"

// The scene settings of the question: its two texts and the control that takes the focus.
struct LeaveRunMenuSettings {
  Ref<Text> titleText;
  Ref<Text> messageText;
  Ref<Selectable> noButton;
};

class LeaveRunMenu final : public ComponentOf<LeaveRunMenu>, public LeaveRunMenuSettings {
 public:
  static constexpr std::string_view ENDLESS_TITLE = "Leave the run?";
  static constexpr std::string_view RACE_TITLE = "Leave the race?";

  using Settings = LeaveRunMenuSettings;

  // Shows the question for the run under way, the focus on "No".
  void Ask();
  // The run ends where it is.
  void OnYes();
  // Back to the pause screen.
  void OnNo();
  bool IsOpen() const;
};
