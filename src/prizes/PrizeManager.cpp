#include "prizes/PrizeManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/World.h"
#include "content/WorldDifficulty.h"
#include "platform/SceneObject.h"

PrizeManager* PrizeManager::INSTANCE = nullptr;

void PrizeManager::Awake() {
  if (INSTANCE && INSTANCE != this) {
    SceneObject::Destroy(GetSceneObject());
    return;
  }
  INSTANCE = this;
  SceneObject::DontDestroyOnLoad(GetSceneObject());
}

void PrizeManager::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
}

void PrizeManager::SetPreparedRace(const World& world, float difficulty) {
  raceWorld = &world;
  raceDifficulty = difficulty;
  RecomputeRaceFinishScore();
}

float PrizeManager::GetFastestOpponentSpeedForRaceRewards() const {
  if (!raceWorld) throw std::logic_error("PrizeManager: opponent speeds asked for before a race was prepared");
  const WorldDifficulty& mode = *raceWorld->difficulty;
  // The speed band is an integer width, converted before it is scaled.
  const int speedRange = mode.MaxSpeed - mode.MinSpeed;
  return raceDifficulty * static_cast<float>(speedRange) + static_cast<float>(mode.MinSpeed);
}

float PrizeManager::GetOpponentSpeedForRaceRewards(int opponentIndex) const {
  const float fastest = GetFastestOpponentSpeedForRaceRewards();
  float speed = fastest;
  if (opponentIndex == 1) {
    speed = fastest - OPPONENT_SPEED_STEP;
  } else if (opponentIndex == 2) {
    speed = fastest - 2.0f * OPPONENT_SPEED_STEP;
  } else if (opponentIndex >= 3) {
    speed = fastest - 2.0f * OPPONENT_SPEED_STEP - OPPONENT_SPEED_STEP_PER_INDEX * static_cast<float>(opponentIndex);
  }
  return std::max(MIN_OPPONENT_SPEED, speed);
}

void PrizeManager::RecomputeRaceFinishScore() {
  RaceFinishScore = static_cast<int>(std::ceil(GetFastestOpponentSpeedForRaceRewards() * SPEED_MULTIPLIER_FOR_FINISHING_SCORE));
}
