#include "run/GameServicesManager.h"

#include "content/Popups.h"
#include "helpers/SceneInstance.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "run/Leaderboards.h"
#include "run/RunResult.h"

GameServicesManager* GameServicesManager::INSTANCE = nullptr;

// Published as soon as the scene exists, so that a control pressed before the first frame finds it.
void GameServicesManager::Awake() { SceneInstance<GameServicesManager>::Publish(this); }

void GameServicesManager::Start() {
  SceneInstance<GameServicesManager>::Publish(this);
  PrepareService(nullptr);
  if (const std::optional<RunResult> run = RunResult::TakeUnreported()) ReportRun(*run);
}

void GameServicesManager::OnDestroy() {
  SceneInstance<GameServicesManager>::Withdraw(this);
}

void GameServicesManager::PrepareService(std::function<void()> followUp, std::function<void()> onFailed) {
  if (!serviceActivated) {
    GameServices::Activate();
    serviceActivated = true;
  }
  if (!GameServices::IsAuthenticated()) {
    SignIn(std::move(followUp), std::move(onFailed));
  } else if (followUp) {
    followUp();
  }
}

void GameServicesManager::SignIn(std::function<void()> followUp, std::function<void()> onFailed) {
  GameServices::Authenticate([followUp = std::move(followUp), onFailed = std::move(onFailed)](bool success) {
    if (!success) {
      Log::Info("Services: Login failed");
      if (onFailed) onFailed();
      return;
    }
    Log::Info("Services: Login Sucess");
    if (followUp) followUp();
  });
}

void GameServicesManager::OnShowLeaderboard(const std::string& leaderboardId) {
  if (leaderboardId.size() < MIN_LEADERBOARD_ID_LENGTH) {
    GameServices::ShowLeaderboardUI();
    return;
  }
  // The answer comes later, perhaps after this scene is gone: only its own menus say it.
  Ref<GameServicesManager> self(this);
  PrepareService([leaderboardId] { GameServices::ShowLeaderboardUI(leaderboardId); },
                 [self] {
                   if (self.Get()) Popups::ShowInfo(std::string(SIGN_IN_FAILED_TEXT));
                 });
}

void GameServicesManager::AddLeaderboardScore(int score, const std::string& leaderboardId, bool tryPrepareService) {
  if (GameServices::IsAuthenticated()) {
    GameServices::ReportScore(score, leaderboardId, [](bool success) {
      if (success) {
        Log::Info("Services: Update Score Success");
      } else {
        Popups::ShowInfo(std::string(REPORT_FAILED_TEXT));
      }
    });
    return;
  }
  if (!tryPrepareService) return;
  // The sign-in answers a frame later, perhaps after this scene is gone: the retry goes through a
  // reference that turns empty with the component.
  Ref<GameServicesManager> self(this);
  PrepareService([self, score, leaderboardId] {
    if (GameServicesManager* manager = self.Get()) manager->AddLeaderboardScore(score, leaderboardId, false);
  });
}

void GameServicesManager::ReportRun(const RunResult& result) {
  // A daily run has its own board, kept by the game (DailyBoard).
  if (result.usedCheat || result.score <= 0 || result.daily) return;
  const std::string leaderboardId = Leaderboards::IdFor(result.world);
  if (!leaderboardId.empty()) AddLeaderboardScore(result.score, leaderboardId, true);
}

void GameServicesManager::OnLogout() { GameServices::SignOut(); }
