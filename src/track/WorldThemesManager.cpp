/*
 * Turns a theme's ids into materials and sprites from the tables of the one published manager.
 * Each getter goes through Manager() and then Entry(), so it throws std::logic_error until an
 * Awake has published an instance, and for an id outside its table. Awake publishes the first
 * manager and OnDestroy withdraws it.
 */
#include "track/WorldThemesManager.h"

#include <stdexcept>
#include <string>

#include "helpers/SceneInstance.h"
#include "platform/SceneObject.h"

WorldThemesManager* WorldThemesManager::INSTANCE = nullptr;

namespace {
const WorldThemesManager& Manager() {
  if (!WorldThemesManager::INSTANCE) throw std::logic_error("WorldThemesManager: no WorldThemesManager is loaded");
  return *WorldThemesManager::INSTANCE;
}

template <class T>
const T& Entry(const std::vector<T>& table, int index, const char* tableName) {
  // The index is checked while still signed, as the cast below would turn -1 into a huge position.
  // With three entries, 0 to 2 pass while -1 and 3 throw.
  if (index < 0 || index >= static_cast<int>(table.size())) {
    throw std::logic_error(std::string("WorldThemesManager: ") + tableName + " has no entry " + std::to_string(index));
  }
  return table[static_cast<size_t>(index)];
}
}  // namespace

std::shared_ptr<Material> WorldThemesManager::GetBackgroundMaterial(const WorldTheme& theme) {
  return Entry(Manager().backgroundMaterials, theme.backgroundMaterialId, "backgroundMaterials");
}

std::shared_ptr<Material> WorldThemesManager::GetRoadMaterial(const WorldTheme& theme) {
  return Entry(Manager().roadMaterials, theme.roadMaterialId, "roadMaterials").material;
}

std::shared_ptr<Sprite> WorldThemesManager::GetRoadSprite(const WorldTheme& theme) {
  return Entry(Manager().roadMaterials, theme.roadMaterialId, "roadMaterials").sprite;
}

std::shared_ptr<Material> WorldThemesManager::GetObstacleMaterial(const WorldTheme& theme) {
  return Entry(Manager().obstacleMaterial, theme.obstacleMaterialId, "obstacleMaterial");
}

void WorldThemesManager::Awake() {
  // A later copy returns before publishing, so INSTANCE and its tables stay those of the first
  // manager.
  if (INSTANCE && INSTANCE != this) {
    destroy = true;
    SceneObject::Destroy(GetSceneObject());
    return;
  }
  SceneInstance<WorldThemesManager>::Publish(this);
  SceneObject::DontDestroyOnLoad(GetSceneObject());
}

void WorldThemesManager::OnDestroy() {
  SceneInstance<WorldThemesManager>::Withdraw(this);
}
