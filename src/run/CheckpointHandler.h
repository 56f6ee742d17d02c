#pragma once
// The score keeper of a run: every row removed behind the car is a point, every 20 points a
// checkpoint (with a popup when it was flawless); a hit obstacle costs a life in endless mode and
// speed in track mode, a life pickup adds a life, a coin pickup adds coins. It ends a track run at
// the finish score and an endless run when the lives are gone, and it drives the pause screen,
// the countdown and the revive screen. One per run scene.

#include <array>
#include <string_view>

#include "content/SpeedSchedule.h"
#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "track/TrackRunRules.h"

class Animator;
class LeaveRunMenu;
class RunInfoPopup;
class ObjectSpawner;
class SceneObject;
class Text;

// The scene settings of the run rules.
struct CheckpointHandlerSettings {
  Ref<ObjectSpawner> objectSpawner;
  Ref<Text> scoreText;
  Ref<Text> livesText;
  Ref<SceneObject> heartPanel;
  Ref<SceneObject> gamePausedObject;
  Ref<SceneObject> reviveMenu;
  Ref<AudioSource> hitSound;
  Ref<AudioSource> pickupSound;
  Ref<AudioSource> flawlessSound;
  Ref<Animator> countdownAnimator;
  Ref<Animator> flawlessAnimator;
  Ref<Animator> starAnimator;
  // The question on the pause screen before the run is left.
  Ref<LeaveRunMenu> leaveRunMenu;
  // The run's information popup.
  Ref<RunInfoPopup> infoPopup;
};

class CheckpointHandler final : public ComponentOf<CheckpointHandler, TrackRunRules>, public CheckpointHandlerSettings {
 public:
  // Points between two checkpoints.
  static constexpr int SCORE_PER_CHECKPOINT = SpeedSchedule::SCORE_PER_CHECKPOINT;
  // Coins per checkpoint reached that a coin pickup gives in endless mode (1 in track mode).
  static constexpr int ENDLESS_COINS_PER_CHECKPOINT = 10;
  // A coin pickup is planned in the checkpoints whose index modulo this is 1 (1, 6, 11, ...).
  static constexpr int COIN_CHECKPOINT_INTERVAL = 5;

  struct FlawlessMessage {
    std::string_view text;
    float minimumSpeed;
    float playbackSpeed;
  };
  // The popups of a flawless checkpoint, from the fastest down; below 30 nothing is shown.
  static constexpr std::array<FlawlessMessage, 10> FLAWLESS_MESSAGES{{
      {"How?!?", 80, 1.0f},
      {"Superman, we need you!", 75, 0.8f},
      {"The Force is strong with this one!", 70, 0.5f},
      {"You're a wizard, Harry!", 65, 0.75f},
      {"Flawless!", 60, 1.0f},
      {"Magnificent!", 55, 1.0f},
      {"Amazing!", 50, 1.0f},
      {"Perfect!", 45, 1.0f},
      {"Nice!", 40, 1.0f},
      {"Good Job!", 30, 1.0f},
  }};
  // From this speed on a flawless stretch can only have been driven with help.
  static constexpr float CHEATER_SPEED = 100.0f;
  static constexpr std::string_view CHEATER_MESSAGE = "Cheater?";

  static CheckpointHandler* INSTANCE;
  static CheckpointHandler* Get() { return INSTANCE; }
  static int GetCheckpointIndex(int score) { return score / SCORE_PER_CHECKPOINT; }

  // A clone takes the settings only and starts its run from the beginning.
  using Settings = CheckpointHandlerSettings;

  int GetScore() const { return score; }
  int GetWaveIndex() const override { return waveIndex; }
  int GetLives() const { return lives; }
  int GetCheckpointIndex() const override { return GetCheckpointIndex(score); }
  // Index of the last checkpoint reached.
  int GetReachedCheckpointIndex() const { return checkpointIndex; }
  int GetObstaclesHitSinceLastCheckpoint() const { return obstaclesHitSinceLastCheckpoint; }
  bool HadReviveOption() const { return hadReviveOption; }

  // One more row spawned in this run.
  void IncrementWaveIndex() override { ++waveIndex; }
  // One row has passed the car: a point, a star at a world's threshold, the finish of a track run.
  void IncrementScore() override;
  void OnObstacleHit() override;
  void OnPointHit() override;
  void OnCoinHit() override;
  // The player's lane, from the run's CarController.
  int GetCarLane() const override;
  // Moves the opponents of a race with the track.
  void OnTrackMoved(float distanceTravelled) override;
  void SetLives(int newLives);
  // Refreshes the score text and records the last score of an endless run.
  void ShowScore();
  // Ends the run and goes back to the menu scene.
  void EndRun();
  // The player leaves the run from the pause screen: an endless run ends as one whose lives are
  // gone (without the revive), a race as one that stopped at the share it reached.
  void LeaveRun();
  // EndRun was called: the menu scene loads at the end of this frame.
  bool HasEnded() const { return ended; }
  // Share of the track reached, (1 / finish score) × score.
  float GetPercentageOfTrack() const;

  // The pause screen is open.
  bool PauseScreenIsVisible() const;
  void TogglePauseScreen();
  // Opens the pause screen if it is closed (a control of the run screen, losing focus).
  void CheckForcePauseScreen();
  // Closes the pause screen if it is open, which starts the countdown.
  void CheckRemovePauseScreen();
  // Closes the revive screen, gives the car its input back and opens the pause screen.
  void RemoveReviveScreen();
  bool ReviveScreenIsVisible() const;
  // The last life is lost and the revive question is open, or about to open after the beat.
  bool ReviveIsPending() const;
  // Seconds between the hit that takes the last life and the revive question: the crash shows
  // with the track held.
  static constexpr float REVIVE_BEAT_SECONDS = 1.2f;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 private:
  void ShowLives();
  void LoseLife();
  // The outcome of an endless run, for the menus.
  void RecordResult() const;
  void GoToNextCheckpoint();
  void ShowFlawlessPopup(float speed);
  void ReadPauseKeys();
  // Holds the track (countdown, revive screen) with time running.
  void PauseGame();
  void ShowCountdown();
  void ShowReviveScreen();
  void AdvanceReviveBeat();
  void HidePauseScreenUnderRevive();
  ObjectSpawner& RequireSpawner() const;

  Ref<Text> flawlessText;
  int waveIndex = 0;
  int score = 0;
  int lives = 1;
  int obstaclesHitSinceLastCheckpoint = 0;
  int checkpointIndex = 0;
  int coinsCollected = 0;
  bool hadReviveOption = false;
  bool left = false;
  bool ended = false;
  float reviveBeatLeft = 0.0f;
};
