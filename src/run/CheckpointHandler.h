#pragma once
// The score keeper of a run: every row removed behind the car is a point, every 20 points a
// checkpoint; a hit obstacle costs a life in endless mode and speed in track mode, a life pickup
// adds a life, a coin pickup adds coins. It ends a track run at the finish score and an endless
// run when the lives are gone. One per run scene.

#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Object.h"

class Animator;
class ObjectSpawner;
class SceneObject;
class Text;

class CheckpointHandler final : public ComponentOf<CheckpointHandler> {
 public:
  // Points between two checkpoints.
  static constexpr int SCORE_PER_CHECKPOINT = 20;
  // Coins per checkpoint reached that a coin pickup gives in endless mode (1 in track mode).
  static constexpr int ENDLESS_COINS_PER_CHECKPOINT = 10;
  // A coin pickup is planned in the checkpoints whose index modulo this is 1 (1, 6, 11, ...).
  static constexpr int COIN_CHECKPOINT_INTERVAL = 5;
  static constexpr int MENU_SCENE = 0;

  static CheckpointHandler* INSTANCE;
  static CheckpointHandler* Get() { return INSTANCE; }
  static int GetCheckpointIndex(int score) { return score / SCORE_PER_CHECKPOINT; }

  // Scene settings.
  Ref<ObjectSpawner> objectSpawner;
  Ref<Text> scoreText;
  Ref<Text> livesText;
  Ref<SceneObject> heartPanel;
  Ref<SceneObject> gamePausedObject;
  Ref<AudioSource> hitSound;
  Ref<AudioSource> pickupSound;
  Ref<Animator> starAnimator;

  int GetScore() const { return score; }
  int GetWaveIndex() const { return waveIndex; }
  int GetLives() const { return lives; }
  int GetCheckpointIndex() const { return GetCheckpointIndex(score); }
  // Index of the last checkpoint reached.
  int GetReachedCheckpointIndex() const { return checkpointIndex; }
  int GetObstaclesHitSinceLastCheckpoint() const { return obstaclesHitSinceLastCheckpoint; }
  bool HadReviveOption() const { return hadReviveOption; }

  // One more row spawned in this run.
  void IncrementWaveIndex() { ++waveIndex; }
  // One row has passed the car: a point, a star at a world's threshold, the finish of a track run.
  void IncrementScore();
  void OnObstacleHit();
  void OnPointHit();
  void OnCoinHit();
  void SetLives(int newLives);
  // Refreshes the score text and records the last score of an endless run.
  void ShowScore();
  // Ends the run and goes back to the menu scene.
  void EndRun();
  // The pause screen is open.
  bool PauseScreenIsVisible() const;
  // Share of the track reached, (1 / finish score) × score.
  float GetPercentageOfTrack() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowLives();
  void LoseLife();
  void GoToNextCheckpoint();
  ObjectSpawner& RequireSpawner() const;

  int waveIndex = 0;
  int score = 0;
  int lives = 1;
  int obstaclesHitSinceLastCheckpoint = 0;
  int checkpointIndex = 0;
  bool hadReviveOption = false;
};
