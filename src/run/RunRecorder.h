#pragma once
// Records every run as it is played, and plays a record again in place of the player.
//
// It is the first component of the run scene: it wakes before anything of the run draws a random
// number, and seeds the game's generator with the run's own seed (drawn from the generator, or
// the one asked for); its frame tick comes before every other of the run, which is where a replay
// acts as the player's clicks did. It keeps the run's record (see RunRecord): each frame's step,
// the lane steps the car reports, the pauses, resumes and revive answers the run's rules report,
// the track time and the sampled distances, every row spawned; when the run ends it fills in the
// outcome, keeps the record as the last run's and offers it as the best run of its mode.
//
// Playing a record: the next run scene takes its seed, world, mode and race from the record;
// while its frames last, the car takes the recorded lane steps and the rules the recorded pause
// keys in place of the player's input, and the other actions are carried out at their frames.
// The frames themselves must come at the recorded steps (the driver's "replay" runs them).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "run/RunRecord.h"

class RecordedRace;

class RunRecorder final : public ComponentOf<RunRecorder> {
 public:
  using Settings = NoSceneSettings;

  // The recorder of the current run scene, or nullptr outside a run.
  static RunRecorder* INSTANCE;
  static RunRecorder* Get() { return INSTANCE; }

  // The record of the last run that ended or was left, or nullptr before the first.
  static const std::shared_ptr<const RunRecord>& GetLastRecord();
  // The next run scene plays the record: its first `frames` frames, or all of them when negative.
  // The caller loads the run scene with the record's world and mode.
  static void RequestReplay(std::shared_ptr<const RunRecord> record, int frames);
  // The next run scene draws its random numbers from this seed (a replay brings its own).
  static void RequestSeed(unsigned seed);

  // A player's action the run records: constructed where the action starts. Actions that an
  // action sets off (the pause a revive opens) are part of it and not recorded again.
  class ActionScope {
   public:
    explicit ActionScope(RunRecord::Action action, int lives = 0);
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
  };

  RunRecorder();
  ~RunRecorder() override;

  // The record so far (its outcome is filled in when the run ends).
  const RunRecord& GetRecord() const { return *record; }
  // The frame of the run being played, 0 the first; -1 before it.
  int GetFrame() const { return frame; }
  // The seconds the track has moved so far, and the distance it had then.
  float GetTrackTime() const { return trackTime; }
  float GetTrackedDistance() const { return trackedDistance; }
  // A record is being played and its frames are not over yet: this frame is one of them.
  bool IsReplaying() const;
  // Between frames: the next frame is one of the record's.
  bool ReplaysNextFrame() const;

  // The car took a lane step (after the step is checked): the step, the lane it is in now and the
  // track's distance.
  void RecordLaneChange(int step, int lane, float distance);
  // The run's rules end the run (before the menu scene loads).
  void OnRunEnded();
  // While replaying: the lane steps the car takes in this frame, and whether the pause key was
  // pressed in it (each handed out once).
  std::vector<int> TakeLaneSteps();
  bool TakePauseKey();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ChooseSeed();
  void NoteRace();
  void RecordAction(RunRecord::Action action, int lives);
  void PlayActionsOfFrame();
  void PlayAction(const RunRecord::PlayerAction& action);
  void AdvanceTrackTime();
  void NoteNewRows();
  void Finish(RunRecord::End end);

  std::shared_ptr<RunRecord> record;
  std::shared_ptr<const RunRecord> replay;
  int replayFrames = 0;
  std::unique_ptr<RecordedRace> recordedRace;
  bool trackGameBefore = false;
  std::size_t nextReplayedAction = 0;
  std::size_t nextReplayedLaneChange = 0;
  std::size_t nextReplayedPauseKey = 0;
  int frame = -1;
  int coinsAtStart = 0;
  float trackTime = 0.0f;
  float trackedDistance = 0.0f;
  float lastDeltaTime = 0.0f;
  int nextRowIndex = 0;
  std::uint64_t rowsDigest = 0;
  bool finished = false;
};
