#pragma once
// The material tables that world themes index: backgrounds, road looks and obstacle materials.
// The first manager ever loaded survives scene loads; the copy that comes with every later load
// of its scene removes itself, leaving the first one's tables in use.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Sprite.h"
#include "track/WorldTheme.h"

class WorldThemesManager final : public ComponentOf<WorldThemesManager> {
 public:
  enum Backgrounds : int { SUNNY = 0, NIGHT = 1, DSBWP = 2, DSGWP = 3, DSRWP = 4 };
  enum Roads : int {
    METAL_01 = 0,
    METAL_02 = 1,
    METAL_04 = 2,
    METAL_05 = 3,
    METAL_16 = 4,
    METAL_34 = 5,
    METAL_40 = 6,
    GLW_MAT_1_VIEW_2 = 7,
    WOOD = 8,
    GLW_MAT_5_VIEW_4 = 9,
    GLW_MAT_5_VIEW_5 = 10
  };
  enum Obstacles : int { DEFAULT = 0 };

  // A road look: its picture for the interface and its material.
  struct SpriteMaterial {
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;
  };

  // Background 0, road 2, obstacle 0.
  static const WorldTheme TEST;
  static WorldThemesManager* INSTANCE;

  // Scene settings.
  std::vector<std::shared_ptr<Material>> backgroundMaterials;
  std::vector<SpriteMaterial> roadMaterials;
  std::vector<std::shared_ptr<Material>> obstacleMaterial;

  // This instance arrived while another was live and removes itself.
  bool IsDuplicate() const { return destroy; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool destroy = false;
};
