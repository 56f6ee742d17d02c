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
RewardedAdvertisement::Denial RewardedAdvertisement::lastDenial = RewardedAdvertisement::Denial::NOT_READY;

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
  options.resultCallback = [](ShowResult result) { OnAdResult(result); };
  const double startTime = Time::RealtimeSinceStartup();
  // The wait goes on across scene loads, on the surviving application object.
  auto waitForVideo = [options, startTime]() -> bool {
    if (Advertisement::IsReady(REWARDED_VIDEO_ZONE_ID)) {
      Advertisement::Show(REWARDED_VIDEO_ZONE_ID, options);
      return false;
    }
    if (Time::RealtimeSinceStartup() - startTime >= AD_WAIT_TIMEOUT) {
      Deny(Denial::NOT_READY);
      return false;
    }
    return true;
  };
  if (Global::INSTANCE) {
    Global::INSTANCE->StartRoutine(waitForVideo);
  } else {
    // Without the surviving object there is no one to wait on: try once.
    Log::Warning("Ads: no application object to wait on; asking for a video once");
    if (waitForVideo()) Deny(Denial::NOT_READY);
  }
}

void RewardedAdvertisement::OnAdResult(ShowResult result) {
  if (result != ShowResult::FINISHED) {
    Deny(result == ShowResult::SKIPPED ? Denial::SKIPPED : Denial::FAILED);
    return;
  }
  showingAd = false;
  // A copy: the action may itself request the next video, which replaces the stored actions.
  Action action = onAdFinish;
  if (action) action();
}

void RewardedAdvertisement::Deny(Denial reason) {
  showingAd = false;
  lastDenial = reason;
  Action action = onAdDenied;
  if (action) action();
}

void RewardedAdvertisement::ResetStatics() {
  onAdFinish = nullptr;
  onAdDenied = nullptr;
  showingAd = false;
  lastDenial = Denial::NOT_READY;
}
