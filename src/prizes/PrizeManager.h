#pragma once
// Decides what a track race is run for: the prepared race (its world and difficulty) fixes the
// opponents' speeds and the race finish score, and the outcome of a track run is recorded here
// for the menu scene. One instance lives for the application, on a menu-scene object that
// survives scene loads; later copies destroy themselves.

#include "platform/Component.h"

class World;

class PrizeManager final : public ComponentOf<PrizeManager> {
 public:
  // Race finish score = fastest opponent speed times this, rounded up.
  static constexpr int SPEED_MULTIPLIER_FOR_FINISHING_SCORE = 7;
  // Opponents 1 and 2 are this much slower than the one before; from opponent 3 on the speed
  // falls by half a unit per index below the third.
  static constexpr float OPPONENT_SPEED_STEP = 2.0f;
  static constexpr float OPPONENT_SPEED_STEP_PER_INDEX = 0.5f;
  static constexpr float MIN_OPPONENT_SPEED = 1.0f;

  static PrizeManager* INSTANCE;
  static PrizeManager* Get() { return INSTANCE; }

  // Fixes the race that the next track run is for (the world and difficulty of its prepared
  // rewards) and recomputes the race finish score.
  void SetPreparedRace(const World& world, float difficulty);
  bool HasPreparedRace() const { return raceWorld != nullptr; }
  const World* GetRaceWorld() const { return raceWorld; }
  float GetRaceDifficulty() const { return raceDifficulty; }

  // Speed of the fastest opponent of the prepared race; the player's race speed follows from it.
  float GetFastestOpponentSpeedForRaceRewards() const;
  // Speed of opponent 0 to 10 of the prepared race, never below 1.
  float GetOpponentSpeedForRaceRewards(int opponentIndex) const;
  // Score at which a track run finishes.
  int GetRaceFinishScore() const { return RaceFinishScore; }

  // Place at the finish of the last track run: 0 = not finished, 1 to 12 = the place.
  int FinishingPosition = 0;
  // Share of the race reached in the last track run (score / race finish score).
  float PercentageOfPreviousRaceCompleted = 0.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RecomputeRaceFinishScore();

  int RaceFinishScore = 0;
  const World* raceWorld = nullptr;
  float raceDifficulty = 0.0f;
};
