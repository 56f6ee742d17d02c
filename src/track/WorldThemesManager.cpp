#include "track/WorldThemesManager.h"

#include "platform/SceneObject.h"

const WorldTheme WorldThemesManager::TEST(SUNNY, METAL_04, DEFAULT);
WorldThemesManager* WorldThemesManager::INSTANCE = nullptr;

void WorldThemesManager::Awake() {
  if (INSTANCE && INSTANCE != this) {
    destroy = true;
    SceneObject::Destroy(GetSceneObject());
    return;
  }
  INSTANCE = this;
  SceneObject::DontDestroyOnLoad(GetSceneObject());
}

void WorldThemesManager::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
}
