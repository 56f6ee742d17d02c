#pragma once
// Compares the last score with the hiscore, stores a new record (unless a cheat was used) and
// builds the texts the menus show.

#include "run/HiscoreStatus.h"
#include "run/IHiscoreManager.h"

class HiscoreManager {
 public:
  explicit HiscoreManager(IHiscoreManager& manager) : manager(&manager) {}

  // The status of the last score; a new record is stored while it is built.
  HiscoreStatus GetHiscoreStatus();
  // A score is a record when it is above 0 and above the stored hiscore.
  static bool BeatsHiscore(int score, int hiscore) { return score > 0 && score > hiscore; }

 private:
  // True when newScore beats the stored hiscore (and stores it when no cheat was used).
  bool CheckHiscoreUpdateRequired(int newScore);

  IHiscoreManager* manager;
};
