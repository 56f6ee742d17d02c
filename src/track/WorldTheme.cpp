/*
 * Turns a theme's ids into materials and a sprite by reading the live manager's tables on every
 * call. Each getter goes through Manager and then Entry, so a missing manager is reported before a
 * bad index.
 */
#include "track/WorldTheme.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "track/WorldThemesManager.h"

namespace {
const WorldThemesManager& Manager() {
  if (!WorldThemesManager::INSTANCE) throw std::logic_error("WorldTheme: no WorldThemesManager is loaded");
  return *WorldThemesManager::INSTANCE;
}

template <class T>
const T& Entry(const std::vector<T>& table, int index, const char* tableName) {
  // Rejects negatives before the cast to size_t, which would turn them into huge indices. With
  // three entries, 0 to 2 pass.
  if (index < 0 || index >= static_cast<int>(table.size())) {
    throw std::logic_error(std::string("WorldTheme: ") + tableName + " has no entry " + std::to_string(index));
  }
  return table[static_cast<size_t>(index)];
}
}  // namespace

std::shared_ptr<Material> WorldTheme::GetBackgroundMaterial() const {
  return Entry(Manager().backgroundMaterials, backgroundMaterialId, "backgroundMaterials");
}

std::shared_ptr<Material> WorldTheme::GetRoadMaterial() const {
  return Entry(Manager().roadMaterials, roadMaterialId, "roadMaterials").material;
}

// Uses the same id as GetRoadMaterial, so a road's picture and material come from one entry.
std::shared_ptr<Sprite> WorldTheme::GetRoadSprite() const {
  return Entry(Manager().roadMaterials, roadMaterialId, "roadMaterials").sprite;
}

std::shared_ptr<Material> WorldTheme::GetObstacleMaterial() const {
  return Entry(Manager().obstacleMaterial, obstacleMaterialId, "obstacleMaterial");
}
