#include "menus/RunResultGiver.h"

#include "menus/RunResultPopup.h"
#include "platform/Log.h"
#include "run/RunResult.h"

void RunResultGiver::Start() {
  // Once the scene's components are awake (the navigator takes the popup), and once per run: a
  // menu scene loaded for another reason shows nothing.
  const std::optional<RunResult> result = RunResult::TakeUnshown();
  if (!result) return;
  if (RunResultPopup* shown = popup.Get()) {
    shown->ShowResult(*result);
  } else {
    Log::Error("RunResultGiver: no result popup in the scene; the run's result is not shown");
  }
}
