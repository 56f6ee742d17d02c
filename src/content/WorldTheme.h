#pragma once
// The look of a world: indices into the background, road and obstacle tables of the track's
// WorldThemesManager, which looks the entries up. Built once per world and compared by identity.

class WorldTheme {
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

  // Background 0, road 2, obstacle 0: the look every world has for now.
  static const WorldTheme TEST;

  constexpr WorldTheme(int backgroundMaterialId, int roadMaterialId, int obstacleMaterialId)
      : backgroundMaterialId(backgroundMaterialId), roadMaterialId(roadMaterialId), obstacleMaterialId(obstacleMaterialId) {}

  const int backgroundMaterialId;
  const int roadMaterialId;
  const int obstacleMaterialId;
};

inline constexpr WorldTheme WorldTheme::TEST{WorldTheme::SUNNY, WorldTheme::METAL_04, WorldTheme::DEFAULT};
