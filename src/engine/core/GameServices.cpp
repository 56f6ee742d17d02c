/*
 * Passes the platform's static calls for sign-in, scores and leaderboards on to the one
 * LocalGameServices object. Nothing is kept here, so activation and sign-in state live in that
 * object and every caller shares them.
 */
#include "platform/GameServices.h"

#include <utility>

#include "engine/core/LocalGameServices.h"

void GameServices::Activate() { engine::LocalGameServices::Get().Activate(); }

bool GameServices::IsActivated() { return engine::LocalGameServices::Get().IsActivated(); }

bool GameServices::IsAuthenticated() { return engine::LocalGameServices::Get().IsAuthenticated(); }

void GameServices::Authenticate(std::function<void(bool)> callback) {
  engine::LocalGameServices::Get().Authenticate(std::move(callback));
}

// The empty id stands for no particular board; the overload below names one.
void GameServices::ShowLeaderboardUI() { engine::LocalGameServices::Get().ShowLeaderboards({}); }

void GameServices::ShowLeaderboardUI(std::string_view leaderboardId) {
  engine::LocalGameServices::Get().ShowLeaderboards(leaderboardId);
}

// The callback is moved on, so this layer keeps no copy and does not call it itself.
void GameServices::ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> callback) {
  engine::LocalGameServices::Get().ReportScore(score, leaderboardId, std::move(callback));
}

void GameServices::SignOut() { engine::LocalGameServices::Get().SignOut(); }
