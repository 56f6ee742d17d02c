#include "run/RewardedAdvertisement.h"

#include <memory>

#include "content/Global.h"
#include "platform/Advertisement.h"
#include "platform/Log.h"
#include "platform/StaticState.h"
#include "platform/Time.h"

Action RewardedAdvertisement::onAdFinish;
Action RewardedAdvertisement::onAdDenied;
bool RewardedAdvertisement::showingAd = false;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &RewardedAdvertisement::ResetStatics);

const Action& DoNothing() {
  static const Action nothing = [] {};
  return nothing;
}

}  // namespace

void RewardedAdvertisement::Show(Action onAdSuccessfulFinish) { Show(std::move(onAdSuccessfulFinish), DoNothing()); }

void RewardedAdvertisement::Show(Action onAdSuccessfulFinish, Action denied) {
  if (showingAd) {
    Log::Info("Can't show a Rewarded Advertisement before the previous one ended.");
    return;
  }
  showingAd = true;
  onAdFinish = std::move(onAdSuccessfulFinish);
  onAdDenied = std::move(denied);

  ShowOptions options;
  options.resultCallback = [](ShowResult result) { OnAdResult(result == ShowResult::FINISHED); };
  const double startTime = Time::RealtimeSinceStartup();
  // The wait goes on across scene loads, on the surviving application object.
  auto waitForVideo = [options, startTime]() -> bool {
    if (Advertisement::IsReady(REWARDED_VIDEO_ZONE_ID)) {
      Advertisement::Show(REWARDED_VIDEO_ZONE_ID, options);
      return false;
    }
    if (Time::RealtimeSinceStartup() - startTime >= AD_WAIT_TIMEOUT) {
      showingAd = false;
      Action denied = onAdDenied;
      if (denied) denied();
      return false;
    }
    return true;
  };
  if (Global::INSTANCE) {
    Global::INSTANCE->StartRoutine(waitForVideo);
  } else {
    // Without the surviving object there is no one to wait on: try once.
    Log::Warning("Ads: no application object to wait on; asking for a video once");
    if (waitForVideo()) {
      showingAd = false;
      Action deniedNow = onAdDenied;
      if (deniedNow) deniedNow();
    }
  }
}

void RewardedAdvertisement::OnAdResult(bool finished) {
  showingAd = false;
  // Copies: an action may itself request the next video, which replaces the stored actions.
  Action action = finished ? onAdFinish : onAdDenied;
  if (action) action();
}

void RewardedAdvertisement::ResetStatics() {
  onAdFinish = nullptr;
  onAdDenied = nullptr;
  showingAd = false;
}
