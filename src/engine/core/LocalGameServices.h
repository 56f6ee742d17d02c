#pragma once
// The local game-services client behind GameServices: sign-in and score reports whose outcomes
// can be set, and leaderboards kept in the data folder, shown on a screen of its own.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

class SceneObject;

namespace engine {

class LocalGameServices {
 public:
  // The best score of each leaderboard, as a JSON object by leaderboard id, in the data folder.
  static constexpr const char* FILE_NAME = "leaderboards.json";
  // Names of the leaderboard screen's objects, for the driver and tests.
  static constexpr const char* OVERLAY_NAME = "_Leaderboards";
  static constexpr const char* TITLE_NAME = "_LeaderboardTitle";
  static constexpr const char* ROWS_NAME = "_LeaderboardRows";
  static constexpr const char* CLOSE_BUTTON_NAME = "_LeaderboardClose";
  // Over the game's screens, under a rewarded video.
  static constexpr int OVERLAY_SORTING_ORDER = 29000;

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
  // Keeps the score (when better) if the player is signed in and reports succeed; the callback
  // gets whether it was kept on the next Advance.
  void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> callback);
  std::optional<long long> GetBestScore(std::string_view leaderboardId) const;
  // The leaderboard screen being shown, or nullptr.
  SceneObject* GetOverlay() const;

 private:
  LocalGameServices() = default;
  void LoadBoards();
  bool SaveBoards();
  std::vector<std::string> DescribeBoards(std::string_view leaderboardId) const;
  void HideLeaderboards();

  std::string dataDir;
  std::map<std::string, long long, std::less<>> bestScores;
  bool activated = false;
  bool authenticated = false;
  bool signInSucceeds = true;
  bool reportSucceeds = true;
  std::vector<std::function<void()>> pending;  // outcomes for the next Advance
  Ref<SceneObject> overlay;
};

}  // namespace engine
