#pragma once
// A short notice over the game when the player's progress cannot be saved (a full disk, a
// read-only data folder, the folder in use by another copy): shown once per start, for a few
// seconds of real time, so that nothing is lost silently.

#include <string>

#include "platform/SceneObject.h"

namespace engine {

class StoreNotice {
 public:
  static constexpr const char* OVERLAY_NAME = "_StoreNotice";
  static constexpr const char* TEXT_NAME = "_StoreNoticeText";
  // Real seconds the notice stays.
  static constexpr double SHOW_SECONDS = 4.0;
  // Over the game's screens, under the rewarded video and the leaderboards.
  static constexpr int OVERLAY_SORTING_ORDER = 28000;

  static StoreNotice& Get();

  // Asks for the notice; only the first request after a start is shown, at the next frame.
  void Request(std::string text);
  // Shows a requested notice and hides it when its time is up; called once per frame.
  void Advance(double realDeltaSeconds);
  // Back to the start state: nothing requested or shown.
  void Reset();
  // The text of the notice requested since the start, or empty.
  const std::string& GetText() const { return text; }
  SceneObject* GetOverlay() const { return overlay.Get(); }

 private:
  void Show();

  std::string text;
  bool pending = false;
  double remaining = 0.0;
  Ref<SceneObject> overlay;
};

}  // namespace engine
