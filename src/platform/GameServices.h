#pragma once
// The game-services client: sign-in, leaderboards and score reports. The local client keeps its
// leaderboards in the data folder and shows them on a screen of its own; its outcomes can be set.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One score of a leaderboard, as the client keeps it.
struct LeaderboardScore {
  long long score = 0;
  std::string date;     // the local day it was reported, "2025-06-30"; empty when not known
  bool newest = false;  // the player's latest report to this board
};

// A leaderboard by its identifier, best score first.
struct Leaderboard {
  std::string id;
  std::vector<LeaderboardScore> scores;
};

class GameServices {
 public:
  // Makes the client the platform's leaderboard service.
  static void Activate();
  static bool IsActivated();
  static bool IsAuthenticated();
  // Signs the local player in; the callback gets the outcome later, on the main thread.
  static void Authenticate(std::function<void(bool)> callback);
  static void ShowLeaderboardUI();
  static void ShowLeaderboardUI(std::string_view leaderboardId);
  static void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> callback);
  static void SignOut();
};
