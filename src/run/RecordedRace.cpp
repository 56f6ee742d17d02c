#include "run/RecordedRace.h"

#include <stdexcept>
#include <string>
#include <utility>

RecordedRace::RecordedRace(RunRecord::Race recorded) : race(std::move(recorded)) {}

RecordedRace::~RecordedRace() { Withdraw(); }

float RecordedRace::GetOpponentSpeedForRaceRewards(int opponentIndex) const {
  if (opponentIndex < 0 || opponentIndex >= static_cast<int>(race.opponentSpeeds.size())) {
    throw std::logic_error("RecordedRace: there is no opponent " + std::to_string(opponentIndex));
  }
  return race.opponentSpeeds[static_cast<std::size_t>(opponentIndex)];
}

void RecordedRace::Publish() {
  if (published) return;
  replaced = Get();
  SetCurrent(this);
  published = true;
}

void RecordedRace::Withdraw() {
  if (!published) return;
  // The owner this stood in for may have withdrawn meanwhile (the game shutting down); the race
  // is handed back only while this is still the current one.
  if (Get() == this) SetCurrent(replaced);
  published = false;
  replaced = nullptr;
}
