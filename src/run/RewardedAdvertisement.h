#pragma once
// The game's one entry to rewarded videos: waits up to 5 seconds of real time for a video, shows
// it, and reports the outcome of an accepted request exactly once. One request at a time.

#include "platform/Advertisement.h"
#include "platform/Event.h"

class RewardedAdvertisement {
 public:
  // Why the last denied request was denied.
  enum class Denial {
    NOT_READY,  // no video became ready within the wait
    SKIPPED,    // the video was closed before its end
    FAILED,     // the service reported a failure
  };

  static constexpr const char* REWARDED_VIDEO_ZONE_ID = "rewardedVideo";
  static constexpr int AD_WAIT_TIMEOUT = 5;  // seconds of real time

  // Requests a video. onAdSuccessfulFinish runs when it was watched to the end, onAdDenied for
  // every other outcome. While another request is in progress the new one is dropped and neither
  // action ever runs.
  static void Show(Action onAdSuccessfulFinish, Action onAdDenied);
  static void Show(Action onAdSuccessfulFinish);
  static bool IsShowingAd() { return showingAd; }
  // The reason of the last denial; a denial action reads it to tell the player.
  static Denial GetLastDenial() { return lastDenial; }
  // Back to idle, forgetting a request in progress (a fresh start of the game).
  static void ResetStatics();

 private:
  static void OnAdResult(ShowResult result);
  static void Deny(Denial reason);

  static Action onAdFinish;
  static Action onAdDenied;
  static bool showingAd;
  static Denial lastDenial;
};
