#include "run/OtherCarsManager.h"

#include "content/Global.h"
#include "helpers/Misc.h"
#include "platform/SceneObject.h"

OtherCarsManager* OtherCarsManager::INSTANCE = nullptr;

void OtherCarsManager::Start() {
  INSTANCE = this;
  if (Global::endlessGame) {
    if (Text* text = positionText.Get()) text->GetSceneObject().SetActive(false);
    GetSceneObject().SetActive(false);
    return;
  }
  ShowPlace();
}

void OtherCarsManager::ShowPlace() {
  if (Text* text = positionText.Get()) text->SetText(Misc::NumberToOrdinal(playerPos) + "/" + std::to_string(OPPONENTS + 1));
}

void OtherCarsManager::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
}
