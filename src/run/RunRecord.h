#pragma once
// The record of one run: everything it takes to play the run again exactly, and what came of it.
//
// A run is its seed (the run scene draws every random number from it), its world and mode, for a
// race the opponents' speeds and the finish score prepared in the menus, the step of each of its
// frames, and the player's part: each lane step with its frame and the track distance at which it
// happened, and the pauses, resumes and revive answers at their frames. Played again at the same
// frame steps with the same player's part, a run gives the same rows, score, coins and end.
// The ghost of a best run drives its lane steps by distance, at the pace of the distances sampled
// along its track time (the seconds in which the track moved).
//
// Records are stored and exchanged as JSON (docs/driver.md, "Replays"); reading one checks every
// field, and a record that fails is refused whole.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Json.h"

struct RunRecord {
  // Raised whenever a change of the rules would play an older record differently; a record of
  // another version is never played.
  static constexpr int REPLAY_VERSION = 1;
  // Seconds of track time between two sampled distances.
  static constexpr float PROGRESS_INTERVAL = 0.25f;
  // The most frames a record may hold: over 46 hours at 60 frames a second.
  static constexpr long long MAX_FRAMES = 10000000;

  // A record that cannot be read: what is wrong, naming the field.
  class Invalid : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // A race as the menus prepared it: the inputs of the run beside its seed.
  struct Race {
    int finishScore = 0;
    float fastestOpponentSpeed = 0.0f;
    std::vector<float> opponentSpeeds;  // opponent 0 (the fastest) to 10
  };

  // A lane step the car took: -1 to the left or +1 to the right after reversed steering, and the
  // lane it stood in afterwards (a step against the road's edge keeps the lane but still counts
  // for the hidden sequences).
  struct LaneChange {
    int frame = 0;
    float distance = 0.0f;
    int step = 0;
    int lane = 0;
  };

  // What else of the player's part changes a run. A pause key is taken where the run reads it,
  // during its frame; every other action counts from the start of the frame it is recorded at.
  enum class Action { PAUSE, PAUSE_KEY, RESUME, REVIVE, LIVES, GIVE_UP, LEAVE };
  struct PlayerAction {
    int frame = 0;
    Action action = Action::PAUSE;
    int lives = 0;  // LIVES: the lives the revive gave
  };

  // How the run ended: still going; the lives of an endless run were gone; a race reached its
  // finish; the run was ended otherwise (a race given up); the run scene was left before the end.
  enum class End { RUNNING, OUT_OF_LIVES, FINISHED, ENDED, ABANDONED };

  struct Outcome {
    End end = End::RUNNING;
    int score = 0;
    int coins = 0;  // coins picked up in the run
    int lives = 0;
    int place = 0;  // a race's place at the finish, 0 when not finished
    float percentage = 0.0f;  // a race's share reached
    float distance = 0.0f;
    float time = 0.0f;  // track time
    int rows = 0;  // rows spawned
    std::string rowsDigest;  // of every row spawned, in order: its lanes and what stands in them
    bool cheated = false;
  };

  int version = REPLAY_VERSION;
  unsigned seed = 0;
  std::optional<int> world;
  bool endless = true;
  // The date of a daily run ("2027-01-02"): an endless run in that day's world on that day's seed.
  std::optional<std::string> daily;
  std::optional<Race> race;
  std::vector<float> frameSteps;  // seconds, one per frame of the run
  std::vector<LaneChange> laneChanges;
  std::vector<PlayerAction> actions;
  std::vector<float> progress;  // the distance at every PROGRESS_INTERVAL of track time
  Outcome outcome;
  bool replayed = false;  // played again from a record, not driven by the player

  // The slot of the best run of the run's mode: "main" (the main endless game), "main_race",
  // "world_3_endless", "world_3_race", and for the daily run one per date, "daily_2027-01-02".
  std::string ModeKey() const;
  static std::string ModeKeyOf(std::optional<int> world, bool endless);
  static std::string DailyModeKey(const std::string& date);
  // Ended by the rules or the player (not left), not cheated, not replayed: it may be kept as a best run.
  bool CanBeBest() const;
  // A better best run of its mode than best: a higher score in endless mode; in a race the
  // finish before not finishing, the shorter track time between finishes, else the higher score.
  bool Beats(const RunRecord& best) const;
  // Frames a replay plays: every recorded one, and one more when an action came after the last
  // (a video that ended the run after its frame), so that it takes effect.
  int FramesToPlay() const;
  // The step of a frame to play; the extra frame takes the last step.
  float StepOfFrame(int frameIndex) const;
  // The distance the run had covered after that much track time (its end distance afterwards).
  float DistanceAt(float trackTime) const;

  Json ToJson() const;
  // Throws Invalid for anything that is not a record of this build's replay version.
  static RunRecord FromJson(const Json& json);
  static const char* EndName(End end);
  static const char* ActionName(Action action);
};
