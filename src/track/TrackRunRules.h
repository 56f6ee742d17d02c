#pragma once
// What the track asks of the run around it: the run rules count the rows and react to what the
// car meets, and they know the car's lane and the opponents. The run folder, which is built on
// the track, implements it (CheckpointHandler); the track never reaches into the run folder.

#include "platform/Component.h"

class TrackRunRules : public Component {
 public:
  // Rows spawned in this run so far.
  virtual int GetWaveIndex() const = 0;
  // One more row spawned.
  virtual void IncrementWaveIndex() = 0;
  // One row has passed the car.
  virtual void IncrementScore() = 0;
  // The checkpoint the score is in.
  virtual int GetCheckpointIndex() const = 0;
  // The car met an obstacle, a life pickup or a coin pickup.
  virtual void OnObstacleHit() = 0;
  virtual void OnPointHit() = 0;
  virtual void OnCoinHit() = 0;
  // The lane of the player's car; a run without a car is a programming error.
  virtual int GetCarLane() const = 0;
  // The track has moved: the opponents move with it.
  virtual void OnTrackMoved(float distanceTravelled) = 0;

 protected:
  TrackRunRules() = default;
  TrackRunRules(const TrackRunRules& original) = default;
};
