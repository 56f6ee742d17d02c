#pragma once
// The material tables that world themes index: backgrounds, road looks and obstacle materials.
// The first manager ever loaded survives scene loads; the copy that comes with every later load
// of its scene removes itself, leaving the first one's tables in use.

#include <memory>
#include <vector>

#include "content/WorldTheme.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Sprite.h"

class WorldThemesManager final : public ComponentOf<WorldThemesManager> {
 public:
  // The table indices, named as the themes name them.
  using Backgrounds = WorldTheme::Backgrounds;
  using Roads = WorldTheme::Roads;
  using Obstacles = WorldTheme::Obstacles;
  using enum WorldTheme::Backgrounds;
  using enum WorldTheme::Roads;
  using enum WorldTheme::Obstacles;

  // A road look: its picture for the interface and its material.
  struct SpriteMaterial {
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;
  };

  static constexpr const WorldTheme& TEST = WorldTheme::TEST;
  static WorldThemesManager* INSTANCE;

  // The entries of the live manager's tables that a theme names; a missing manager or entry is a
  // programming error.
  static std::shared_ptr<Material> GetBackgroundMaterial(const WorldTheme& theme);
  static std::shared_ptr<Material> GetRoadMaterial(const WorldTheme& theme);
  static std::shared_ptr<Sprite> GetRoadSprite(const WorldTheme& theme);
  static std::shared_ptr<Material> GetObstacleMaterial(const WorldTheme& theme);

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
