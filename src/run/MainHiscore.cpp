/*
 * Keeps the hiscore in the player preferences and shows its status once, at start.
 */
#include "run/MainHiscore.h"

#include "content/Global.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

void MainHiscore::StoreHiscore(int newScore) { PlayerPrefs::SetInt(HISCORE_KEY, newScore); }

int MainHiscore::GetStoredHiscore() { return PlayerPrefs::GetInt(HISCORE_KEY, 0); }

int MainHiscore::GetHiscore() const { return GetStoredHiscore(); }

int MainHiscore::GetLastScore() const { return Global::lastMainScore; }

void MainHiscore::Start() {
  manager = std::make_unique<HiscoreManager>(*this);
  // Building the status also stores a new record, so that happens here only when the object has a
  // Text.
  if (Text* text = GetComponent<Text>()) text->SetText(manager->GetHiscoreStatus().GetText());
}
