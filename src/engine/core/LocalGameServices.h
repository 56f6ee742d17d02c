#pragma once
// The local game-services client behind GameServices: sign-in and score reports whose outcomes
// can be set, and leaderboards kept in the data folder (the ten best scores of each, with the day
// each was reported and the player's latest marked), shown on a screen of its own.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameServices.h"
#include "platform/Object.h"

class SceneObject;
class Transform;

namespace engine {

class LocalGameServices {
 public:
  // The leaderboards, as a JSON object by leaderboard id, in the data folder.
  static constexpr const char* FILE_NAME = "leaderboards.json";
  // Scores a leaderboard keeps: the best ones.
  static constexpr std::size_t SCORES_PER_BOARD = 10;
  // Names of the leaderboard screen's objects, for the driver and tests.
  static constexpr const char* OVERLAY_NAME = "_Leaderboards";
  static constexpr const char* TITLE_NAME = "_LeaderboardTitle";
  static constexpr const char* ROWS_NAME = "_LeaderboardRows";
  static constexpr const char* CLOSE_BUTTON_NAME = "_LeaderboardClose";
  // Over the game's screens, under a rewarded video.
  static constexpr int OVERLAY_SORTING_ORDER = 29000;

  // Fills the leaderboard screen (a stretched element over everything, taking all input) with
  // the boards to show (one, or every board kept when all is true) and a control that calls
  // close; the game gives its own look. Without one the screen is a plain list. Kept across resets.
  using ScreenBuilder = std::function<void(Transform& screen, const std::vector<Leaderboard>& boards, bool all,
                                           const std::function<void()>& close)>;
  static void SetScreenBuilder(ScreenBuilder builder);

  static LocalGameServices& Get();

  // Loads the leaderboards of the folder; the client starts inactive and signed out.
  void Open(const std::string& dataDir);
  void Close();
  void SetOutcomes(bool signInSucceeds, bool reportSucceeds);
  // Delivers pending callbacks (they arrive a frame later, as a real client's would).
  void Advance(double realDeltaSeconds);
  // Inactive, signed out, both outcomes succeeding, nothing pending or shown; the leaderboards stay.
  void Reset();

  void Activate() { activated = true; }
  bool IsActivated() const { return activated; }
  bool IsAuthenticated() const { return authenticated; }
  // The callback gets the outcome on the next Advance; success signs the player in then.
  void Authenticate(std::function<void(bool)> callback);
  void SignOut() { authenticated = false; }
  // Shows the screen of one leaderboard, or of all of them for an empty id.
  void ShowLeaderboards(std::string_view leaderboardId);
  // If the player is signed in and reports succeed, keeps the score among the board's best (the
  // latest report is marked, or no score when it did not make the board) and saves the boards;
  // the callback gets whether the report was kept on the next Advance.
  void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> callback);
  std::optional<long long> GetBestScore(std::string_view leaderboardId) const;
  // The board's kept scores, best first (empty for a board without any).
  Leaderboard GetBoard(std::string_view leaderboardId) const;
  // The leaderboard screen being shown, or nullptr; the boards it shows and whether it shows all.
  SceneObject* GetOverlay() const;
  const std::vector<Leaderboard>& GetShownBoards() const { return shownBoards; }
  bool IsShowingAll() const { return showingAll; }
  // Today's date in the device's time zone, as scores are dated: "2025-06-30".
  static std::string Today();

 private:
  LocalGameServices() = default;
  void LoadBoards();
  bool SaveBoards();
  // Keeps the score in its place among the board's best, marked as the newest.
  void KeepScore(const std::string& leaderboardId, long long score);
  void BuildPlainScreen(Transform& screen, bool all);
  void HideLeaderboards();

  std::string dataDir;
  std::map<std::string, std::vector<LeaderboardScore>, std::less<>> boards;
  bool activated = false;
  bool authenticated = false;
  bool signInSucceeds = true;
  bool reportSucceeds = true;
  std::vector<std::function<void()>> pending;  // outcomes for the next Advance
  Ref<SceneObject> overlay;
  std::vector<Leaderboard> shownBoards;
  bool showingAll = false;
};

}  // namespace engine
