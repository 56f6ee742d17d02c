#pragma once
// The information popup of the run scene: one message and "OK" over the run screen, the run's
// own for what the player must be told during a run (a revive that cannot be paid for now). It
// registers as the scene's information popup; it lies active in the authored scene so that it is
// created with it, and hides itself at once.

#include <functional>
#include <string>

#include "content/Popups.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Selectable.h"
#include "platform/Text.h"

// The scene settings of the popup: its message and its close control.
struct RunInfoPopupSettings {
  Ref<Text> infoText;
  Ref<Selectable> closeButton;
};

class RunInfoPopup final : public ComponentOf<RunInfoPopup>, public IInfoPopup, public RunInfoPopupSettings {
 public:
  using Settings = RunInfoPopupSettings;

  // Shows text over the run, the focus on "OK"; onClose runs once when it closes.
  void OpenInfoPopup(const std::string& text, std::function<void()> onClose) override;
  // "OK" (and the back key): hides it and runs the close action.
  void Close();
  bool IsOpen() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void()> onClose;
};
