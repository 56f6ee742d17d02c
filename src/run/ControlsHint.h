#pragma once
// The hint of the controls for a new player: shown over the run until the player first changes
// lane, which is stored, so that later runs start without it.

#include <string_view>

#include "platform/Component.h"

class ControlsHint final : public ComponentOf<ControlsHint> {
 public:
  // 1 once the player has changed lane in a run; absent before.
  static constexpr std::string_view LEARNED_KEY = "controls_learned";
  static constexpr std::string_view TEXT = "Tap left or right, or press the arrow keys, to change lanes";

  using Settings = NoSceneSettings;

  static bool IsLearned();

 protected:
  void Start() override;
  void Update() override;

 private:
  int startLane = -1;
};
