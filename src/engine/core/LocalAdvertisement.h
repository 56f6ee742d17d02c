#pragma once
// The local rewarded-video service behind Advertisement: a simulated video shown as an overlay
// over the game (a countdown and a skip control) whose outcomes can be set.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Advertisement.h"
#include "platform/Math.h"
#include "platform/Canvas.h"
#include "platform/Object.h"

class Image;
class SceneObject;
class Text;
class Transform;

namespace engine {

enum class AdMode {
  READY,   // a video is ready (after the delay) and plays until watched or skipped
  NEVER,   // no video ever becomes ready
  SKIP,    // a video is ready; showing it reports it skipped at once
  FAIL     // a video is ready; showing it reports a failure at once
};

class LocalAdvertisement {
 public:
  // Names of the overlay's objects, for the driver and tests.
  static constexpr const char* OVERLAY_NAME = "_RewardedVideo";
  static constexpr const char* COUNTDOWN_NAME = "_VideoCountdown";
  static constexpr const char* SKIP_BUTTON_NAME = "_VideoSkip";
  static constexpr const char* CLOSE_BUTTON_NAME = "_VideoClose";
  static constexpr const char* PICTURE_NAME = "_VideoPicture";
  static constexpr const char* PROGRESS_NAME = "_VideoProgress";
  // Real seconds a video plays before its reward is earned.
  static constexpr double VIDEO_SECONDS = 5.0;
  // Real seconds the end card (with Close) stays before the video closes by itself, rewarded.
  static constexpr double END_CARD_SECONDS = 3.0;
  // Over every screen of the game.
  static constexpr int OVERLAY_SORTING_ORDER = 30000;

  static LocalAdvertisement& Get();

  // Fills the video's picture (a 16:9 interface element) with moving pictures; the game gives
  // its own road and cars. Without one the picture is a plain dark panel. Kept across resets.
  using PictureBuilder = std::function<void(Transform& picture)>;
  static void SetPictureBuilder(PictureBuilder builder);

  // Outcome of the next videos; delay in real seconds from now until one is ready.
  void SetMode(AdMode mode, double readyDelaySeconds);
  AdMode GetMode() const;
  // Advances the overlay and the readiness clock; called once per frame with real time.
  // Results of videos that ended before this call are delivered first.
  void Advance(double realDeltaSeconds);
  bool IsShowing() const;
  // Back to the start state (READY at once, nothing showing, not initialised).
  void Reset();

  // Records the game identifier; a second call is logged and ignored.
  void Initialize(std::string_view gameId, bool testMode);
  bool IsInitialized() const { return initialized; }
  const std::string& GetGameId() const { return gameId; }
  bool IsTestMode() const { return testMode; }
  bool IsReady(std::string_view placementId) const;
  // Shows a video per the mode. The callback always gets its result on a later Advance, never
  // within this call: FAILED when a video is already showing or none is ready.
  void Show(std::string_view placementId, std::function<void(ShowResult)> resultCallback);
  // The overlay of the video being shown, or nullptr.
  SceneObject* GetOverlay() const;

 private:
  struct PendingResult {
    std::function<void(ShowResult)> callback;
    ShowResult result;
  };

  LocalAdvertisement() = default;
  void BuildOverlay();
  void AdvanceVideo(double realDeltaSeconds);
  void ShowEndCard();
  void UpdateCountdown();
  void BuildTopRow(Transform& parent);
  // The picture as large as the screen leaves it under the top row, and the bar under it: again
  // whenever the screen changes (a turned phone).
  void PlacePicture();
  void OnSkip();
  void OnClose();
  void EndVideo(ShowResult result);
  void Deliver(std::function<void(ShowResult)> callback, ShowResult result);

  AdMode mode = AdMode::READY;
  double clock = 0.0;    // real seconds advanced since the last reset
  double readyAt = 0.0;  // on that clock
  bool initialized = false;
  bool testMode = false;
  std::string gameId;
  std::vector<PendingResult> pending;

  // The video being shown.
  bool showing = false;
  double secondsToReward = 0.0;
  double endCardSeconds = 0.0;
  std::function<void(ShowResult)> showingCallback;
  Ref<SceneObject> overlay;
  Ref<Text> countdownText;
  Ref<Image> progressFill;
  Ref<SceneObject> skipButton;
  Ref<SceneObject> closeButton;
  Ref<SceneObject> picture;
  Ref<SceneObject> progressBar;
  Ref<Canvas> canvas;
};

}  // namespace engine
