#include "scenes/GameScenes.h"

#include "platform/SceneManager.h"
#include "scenes/CarModels.h"
#include "scenes/RunScene.h"
#include "scenes/StartScene.h"

void RegisterGameScenes() {
  RegisterCarModels();
  SceneManager::RegisterScene(MENU_SCENE_INDEX, BuildStartScene);
  SceneManager::RegisterScene(RUN_SCENE_INDEX, BuildRunScene);
}
