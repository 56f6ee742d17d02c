#pragma once
// The game-services client as the menus use it: activates it, signs the player in, shows
// leaderboards and reports scores. One lives in the menu scene, next to the leaderboard control;
// when the scene comes back after an endless run it reports the run's score.

#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"

class RunResult;

class GameServicesManager final : public ComponentOf<GameServicesManager> {
 public:
  // Identifiers shorter than this name no leaderboard of their own: all leaderboards are shown.
  static constexpr std::size_t MIN_LEADERBOARD_ID_LENGTH = 8;
  static constexpr std::string_view REPORT_FAILED_TEXT = "Your score could not be saved to the leaderboard.";
  // Shown when a leaderboard was asked for and the sign-in it needs failed.
  static constexpr std::string_view SIGN_IN_FAILED_TEXT =
      "The leaderboard needs you signed in to the game services, and signing in failed. Check your internet connection "
      "and try again.";

  // The instance of the current menu scene, or nullptr.
  static GameServicesManager* INSTANCE;

  // Shows one leaderboard (after signing in; a failed sign-in says so in the information popup),
  // or all of them at once for a short identifier.
  void OnShowLeaderboard(const std::string& leaderboardId);
  // Reports a score when signed in; otherwise, if tryPrepareService, signs in first and reports
  // once more. A failed report tells the player in the information popup.
  void AddLeaderboardScore(int score, const std::string& leaderboardId, bool tryPrepareService);
  // Reports the score of a finished endless run to its board (signing in first when needed):
  // never a run with a cheat, a run that scored nothing, or a world's run without a board.
  void ReportRun(const RunResult& result);
  void OnLogout();
  bool IsServiceActivated() const { return serviceActivated; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Activates the client once, then signs in unless signed in, and runs followUp when signed in
  // (onFailed, if given, when the sign-in fails).
  void PrepareService(std::function<void()> followUp, std::function<void()> onFailed = {});
  void SignIn(std::function<void()> followUp, std::function<void()> onFailed);

  bool serviceActivated = false;
};
