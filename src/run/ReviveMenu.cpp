#include "run/ReviveMenu.h"

#include <string>

#include "content/Popups.h"
#include "platform/Analytics.h"
#include "platform/Object.h"
#include "run/CheckpointHandler.h"
#include "run/RewardedAdvertisement.h"
#include "run/RunRecorder.h"

namespace {

// The run that asked for the video, while it goes on: a video that ends after its run ended (or
// in a later run) gives nothing and records nothing.
CheckpointHandler* OngoingRun(const Ref<CheckpointHandler>& run) {
  CheckpointHandler* handler = run.Get();
  return handler && !handler->HasEnded() ? handler : nullptr;
}

}  // namespace

void ReviveMenu::OnYes() {
  CheckpointHandler* handler = CheckpointHandler::INSTANCE;
  if (!handler) return;
  // The service would drop this request without a word; the player can answer again later.
  if (RewardedAdvertisement::IsShowingAd()) {
    Popups::ShowInfo(std::string(VIDEO_IN_PROGRESS_TEXT));
    return;
  }
  handler->RemoveReviveScreen();
  const Ref<CheckpointHandler> run(handler);
  RewardedAdvertisement::Show(
      [run] {
        CheckpointHandler* revived = OngoingRun(run);
        if (!revived) return;
        const RunRecorder::ActionScope action(RunRecord::Action::LIVES, REVIVE_LIVES);
        revived->SetLives(REVIVE_LIVES);
        Analytics::CustomEvent("Revive");
      },
      [run] {
        CheckpointHandler* denied = OngoingRun(run);
        if (!denied) return;
        const RunRecorder::ActionScope action(RunRecord::Action::GIVE_UP);
        denied->EndRun();
      });
}

void ReviveMenu::OnNo() {
  CheckpointHandler* handler = CheckpointHandler::INSTANCE;
  if (!handler) return;
  const RunRecorder::ActionScope action(RunRecord::Action::GIVE_UP);
  handler->EndRun();
}
