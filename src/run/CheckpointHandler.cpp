#include "run/CheckpointHandler.h"

#include <stdexcept>
#include <string>

#include "content/CoinsManager.h"
#include "content/Global.h"
#include "content/World.h"
#include "platform/Animator.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "prizes/PrizeManager.h"
#include "track/ObjectSpawner.h"

CheckpointHandler* CheckpointHandler::INSTANCE = nullptr;

namespace {
void RestartPlay(const Ref<AudioSource>& sound) {
  if (AudioSource* source = sound.Get()) {
    source->Stop();
    source->Play();
  }
}

PrizeManager& RequirePrizeManager() {
  PrizeManager* manager = PrizeManager::Get();
  if (!manager) throw std::logic_error("CheckpointHandler: a track run needs the PrizeManager of the menu scene");
  return *manager;
}
}  // namespace

void CheckpointHandler::Start() {
  INSTANCE = this;
  ShowLives();
  Global::usedCheat = false;
  if (!Global::endlessGame) {
    if (SceneObject* panel = heartPanel.Get()) panel->SetActive(false);
  }
  ShowScore();
  if (!Global::endlessGame) RequirePrizeManager().FinishingPosition = 0;
}

void CheckpointHandler::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
}

void CheckpointHandler::Update() {
  if (checkpointIndex < GetCheckpointIndex(score)) GoToNextCheckpoint();
}

ObjectSpawner& CheckpointHandler::RequireSpawner() const {
  ObjectSpawner* spawner = objectSpawner.Get();
  if (!spawner) spawner = ObjectSpawner::Get();
  if (!spawner) throw std::logic_error("CheckpointHandler: the run has no ObjectSpawner");
  return *spawner;
}

void CheckpointHandler::GoToNextCheckpoint() {
  obstaclesHitSinceLastCheckpoint = 0;
  checkpointIndex = GetCheckpointIndex(score);
  const int coinPickups = checkpointIndex % COIN_CHECKPOINT_INTERVAL == 1 ? 1 : 0;
  RequireSpawner().GoToNextCheckpoint(coinPickups);
}

void CheckpointHandler::IncrementScore() {
  ++score;
  if (Global::endlessGame && Global::world) {
    const int stars = Global::world->GetStarsForExactScore(score);
    if (stars != -1) {
      if (Animator* animator = starAnimator.Get()) animator->Play("_Star" + std::to_string(stars));
    }
  }
  ShowScore();
  if (!Global::endlessGame && score >= RequirePrizeManager().GetRaceFinishScore()) EndRun();
}

float CheckpointHandler::GetPercentageOfTrack() const {
  // The finish score is inverted first, then scaled: a finish of 41 leaves the last frame at 99%.
  return (1.0f / static_cast<float>(RequirePrizeManager().GetRaceFinishScore())) * static_cast<float>(score);
}

void CheckpointHandler::ShowScore() {
  if (Global::endlessGame) {
    if (Text* text = scoreText.Get()) text->SetText("Score: " + std::to_string(score));
    if (Global::world) {
      Global::world->lastScore = score;
    } else {
      Global::lastMainScore = score;
    }
  } else if (Text* text = scoreText.Get()) {
    text->SetText(std::to_string(static_cast<int>(GetPercentageOfTrack() * 100.0f)) + "%");
  }
}

void CheckpointHandler::ShowLives() {
  if (Text* text = livesText.Get()) text->SetText("x" + std::to_string(lives));
}

void CheckpointHandler::SetLives(int newLives) {
  lives = newLives;
  ShowLives();
}

void CheckpointHandler::OnObstacleHit() {
  ++obstaclesHitSinceLastCheckpoint;
  RestartPlay(hitSound);
  if (Global::endlessGame) {
    LoseLife();
  } else {
    RequireSpawner().DecreaseSpeedOnHit();
  }
}

void CheckpointHandler::LoseLife() {
  --lives;
  if (lives <= 0) {
    lives = 0;
    if (hadReviveOption) {
      EndRun();
    } else {
      // The revive screen is offered once per run.
      hadReviveOption = true;
    }
  }
  ShowLives();
}

void CheckpointHandler::OnPointHit() {
  RestartPlay(pickupSound);
  ++lives;
  ShowLives();
}

void CheckpointHandler::OnCoinHit() {
  RestartPlay(pickupSound);
  int coins = GetCheckpointIndex(score);
  if (Global::endlessGame) coins *= ENDLESS_COINS_PER_CHECKPOINT;
  CoinsManager::AddCoins(coins, false);
}

bool CheckpointHandler::PauseScreenIsVisible() const {
  const SceneObject* pauseScreen = gamePausedObject.Get();
  return pauseScreen && pauseScreen->IsActiveInHierarchy();
}

void CheckpointHandler::EndRun() {
  if (!Global::endlessGame) RequirePrizeManager().PercentageOfPreviousRaceCompleted = GetPercentageOfTrack();
  SceneManager::LoadScene(MENU_SCENE);
}
