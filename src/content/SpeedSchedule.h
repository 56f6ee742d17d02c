#pragma once
// The speeds of an endless run, stateless: where it starts, what each checkpoint adds, and the
// score at which a speed is reached. The track drives a run by it; the world table sets its star
// scores by it.

class World;

class SpeedSchedule {
 public:
  // Points between two checkpoints.
  static constexpr int SCORE_PER_CHECKPOINT = 20;
  // Lowest start speed of an endless run, units per second.
  static constexpr int ENDLESS_DEFAULT_START_SPEED = 15;

  // Start speed of an endless run in the world (nullptr: the main endless game).
  static int GetEndlessStartSpeed(const World* world);
  // Speed gained at a checkpoint, from the speed before it and the checkpoint's number.
  static int GetSpeedDeltaForCheckpoint(float speed, int checkpointIndex);
  // Score an endless run in the world must reach before its speed is at least speed.
  static int GetEndlessScoreNeededForSpeed(const World* world, int speed);
};
