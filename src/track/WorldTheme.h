#pragma once
// The look of a world: indices into the background, road and obstacle tables of the
// WorldThemesManager. Built once per world and compared by identity.

#include <memory>

class Material;
class Sprite;

class WorldTheme {
 public:
  WorldTheme(int backgroundMaterialId, int roadMaterialId, int obstacleMaterialId)
      : backgroundMaterialId(backgroundMaterialId), roadMaterialId(roadMaterialId), obstacleMaterialId(obstacleMaterialId) {}

  // The entries of the live WorldThemesManager's tables; a missing manager or entry is a
  // programming error.
  std::shared_ptr<Material> GetBackgroundMaterial() const;
  std::shared_ptr<Material> GetRoadMaterial() const;
  std::shared_ptr<Sprite> GetRoadSprite() const;
  std::shared_ptr<Material> GetObstacleMaterial() const;

  const int backgroundMaterialId;
  const int roadMaterialId;
  const int obstacleMaterialId;
};
