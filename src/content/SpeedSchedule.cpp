/*
 * Computes endless-run speeds from the world and checkpoint number alone, keeping no state.
 */
#include "content/SpeedSchedule.h"

#include <algorithm>

#include "content/World.h"
#include "content/WorldDifficulty.h"

int SpeedSchedule::GetEndlessStartSpeed(const World* world) {
  if (!world) return ENDLESS_DEFAULT_START_SPEED;
  return std::max(ENDLESS_DEFAULT_START_SPEED, world->difficulty->MinSpeed);
}

int SpeedSchedule::GetSpeedDeltaForCheckpoint(float speed, int checkpointIndex) {
  if (speed < 30.0f) return 2;
  if (speed < 40.0f) return 1;
  if (speed < 50.0f) return checkpointIndex % 3 == 0 ? 1 : 0;
  return checkpointIndex % 4 == 0 ? 1 : 0;
}

// Replays the checkpoints one by one. From 15 to 18 the speed goes 15, 17, 19: two checkpoints,
// score 40. A speed at or below the start needs 0.
int SpeedSchedule::GetEndlessScoreNeededForSpeed(const World* world, int speed) {
  int reached = GetEndlessStartSpeed(world);
  int score = 0;
  for (int checkpoint = 1; reached < speed; ++checkpoint) {
    reached += GetSpeedDeltaForCheckpoint(static_cast<float>(reached), checkpoint);
    score += SCORE_PER_CHECKPOINT;
  }
  return score;
}
