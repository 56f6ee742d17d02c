/*
 * Turns the last score and the hiscore into the two menu lines and stores a new record on the way.
 * A record made with cheats is announced but not stored, so it leaves the old hiscore in place.
 */
#include "run/HiscoreManager.h"

#include <string>

#include "content/Global.h"

bool HiscoreManager::CheckHiscoreUpdateRequired(int newScore) {
  if (!BeatsHiscore(newScore, manager->GetHiscore())) return false;
  if (!Global::usedCheat) manager->StoreHiscore(newScore);
  return true;
}

HiscoreStatus HiscoreManager::GetHiscoreStatus() {
  const int last = manager->GetLastScore();
  const int hiscore = manager->GetHiscore();
  std::string lastScoreText;
  if (last != -1) {
    lastScoreText = "Last Score: " + std::to_string(last);
    if (Global::usedCheat) lastScoreText += " (With Cheats)";
  }
  std::string hiscoreText;
  // A last score of -1 cannot pass, since a record must be above 0.
  if (CheckHiscoreUpdateRequired(last)) {
    hiscoreText = "NEW HISCORE: " + std::to_string(last);
    if (Global::usedCheat) hiscoreText += " (Not saved because cheats were active)";
    lastScoreText.clear();
  } else {
    hiscoreText = "Hiscore: " + std::to_string(hiscore);
  }
  return HiscoreStatus(lastScoreText, hiscoreText);
}
