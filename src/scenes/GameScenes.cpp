/*
 * Registers the car templates, then the functions that build the menu and run scenes, by scene
 * index.
 */
#include "scenes/GameScenes.h"

#include "platform/SceneManager.h"
#include "scenes/CarModels.h"
#include "scenes/RunScene.h"
#include "scenes/MenuScene.h"

void RegisterGameScenes() {
  RegisterCarModels();
  SceneManager::RegisterScene(MENU_SCENE_INDEX, BuildMenuScene);
  SceneManager::RegisterScene(RUN_SCENE_INDEX, BuildRunScene);
}
