#pragma once
// A race's opponents stay where the race rules put them, but one that stands between the camera
// and the road ahead of the player (the starting grid in the player's lane, a car just passed or
// about to be passed) is drawn see-through while it does, so that the player's car and the rows
// coming at it stay in sight. Farther ahead an opponent fades back to solid.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Object.h"

class OtherCarsManager;
class SceneObject;

class OpponentSeeThrough final : public ComponentOf<OpponentSeeThrough> {
 public:
  using Settings = NoSceneSettings;

  // The opacity of an opponent drawn see-through, and from where ahead of the player (distance
  // units) it fades back to solid, solid from where: the starting grid reaches 24 ahead.
  static constexpr float SEE_THROUGH_OPACITY = 0.25f;
  static constexpr float FADE_FROM = 28.0f;
  static constexpr float SOLID_FROM = 44.0f;

  // How solid an opponent is drawn whose holder stands at z (the road's coordinates, the player
  // at 0) with the camera at cameraZ: 1 is solid.
  static float OpacityAt(float z, float cameraZ);
  // How solid opponent 0 to 10 is drawn now (1 before the race has started and in endless runs).
  float GetOpacity(int opponentIndex) const;

 protected:
  void Update() override;

 private:
  // An opponent's renderers, with their own materials and the see-through copies of them.
  struct Drawn {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<Material> solid;
    std::shared_ptr<Material> seeThrough;
  };
  struct Opponent {
    std::vector<Drawn> parts;
    float opacity = 1.0f;
  };
  void Show(Opponent& opponent, SceneObject& holder, float opacity);

  std::vector<Opponent> opponents;
};
