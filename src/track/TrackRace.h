#pragma once
// The race a track run is for, as the run scene sees it: the opponents' speeds and the finish
// score, fixed when the race was prepared in the menus, and the outcome the run records for the
// menus. The prize manager implements it; the track and the run rules, which the prizes are built
// on, reach it only through here.

class TrackRace {
 public:
  // The live race owner (the prize manager), or nullptr when none was loaded.
  static TrackRace* Get() { return current; }
  // True after a track run, false after an endless run; cleared once the reward summary shows.
  static bool previousGameWasTrackGame;

  // Score at which a track run finishes.
  virtual int GetRaceFinishScore() const = 0;
  // Speed of the fastest opponent of the prepared race; the player's race speed follows from it.
  virtual float GetFastestOpponentSpeedForRaceRewards() const = 0;
  // Speed of opponent 0 to 10 of the prepared race, never below 1, never rising with the index.
  virtual float GetOpponentSpeedForRaceRewards(int opponentIndex) const = 0;

  // Place at the finish of the last track run: 0 = not finished, 1 to 12 = the place.
  int FinishingPosition = 0;
  // Share of the race reached in the last track run (score / race finish score); 1 or more when
  // it was finished.
  float PercentageOfPreviousRaceCompleted = 0.0f;

  // Returns the static state to a fresh start.
  static void ResetStatics();

 protected:
  TrackRace() = default;
  TrackRace(const TrackRace&) = default;
  ~TrackRace() = default;
  // The race owner publishes itself while it lives.
  static void SetCurrent(TrackRace* race) { current = race; }

 private:
  static TrackRace* current;
};
