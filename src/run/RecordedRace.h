#pragma once
// The race of a record being played again: its opponents' speeds and finish score as the record
// holds them, in place of whatever race the menus have prepared now. While it is published the
// run's outcome (place, share reached) is written here and the prepared race stays untouched;
// withdrawing it publishes the race it replaced again.

#include "run/RunRecord.h"
#include "track/TrackRace.h"

class RecordedRace final : public TrackRace {
 public:
  explicit RecordedRace(RunRecord::Race race);
  ~RecordedRace();
  RecordedRace(const RecordedRace&) = delete;
  RecordedRace& operator=(const RecordedRace&) = delete;

  int GetRaceFinishScore() const override { return race.finishScore; }
  float GetFastestOpponentSpeedForRaceRewards() const override { return race.fastestOpponentSpeed; }
  float GetOpponentSpeedForRaceRewards(int opponentIndex) const override;

  // Takes the place of the current race; the one it replaced comes back when it is withdrawn or
  // destroyed.
  void Publish();
  void Withdraw();

 private:
  RunRecord::Race race;
  TrackRace* replaced = nullptr;
  bool published = false;
};
