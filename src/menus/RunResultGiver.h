#pragma once
// The menu-scene component that closes an endless run: when the menu scene comes back after
// one, it opens the result popup with the run's outcome.

#include "platform/Component.h"
#include "platform/Object.h"

class RunResultPopup;

class RunResultGiver final : public ComponentOf<RunResultGiver> {
 public:
  // Scene settings.
  Ref<RunResultPopup> popup;

 protected:
  void Start() override;
};
