#pragma once
// The rewarded-video service. The local service shows a simulated video over the game, with a
// countdown and a skip control; its outcomes can be set for tests and the driver.

#include <functional>
#include <string>
#include <string_view>

enum class ShowResult { FINISHED, SKIPPED, FAILED };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class Advertisement {
 public:
  static bool IsSupported();
  static void Initialize(std::string_view gameId, bool testMode);
  static bool IsInitialized();
  static const std::string& GetGameId();
  // A video can be shown for the placement now.
  static bool IsReady(std::string_view placementId);
  // Shows the video; the callback gets the result once the video closes, on the main thread.
  static void Show(std::string_view placementId, ShowOptions options);
};
