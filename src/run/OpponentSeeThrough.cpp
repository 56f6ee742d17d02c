#include "run/OpponentSeeThrough.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "run/OtherCarsManager.h"

float OpponentSeeThrough::OpacityAt(float z, float cameraZ) {
  // Behind the camera nothing is seen of it anyway; in front of it, up to where the grid ends,
  // it would cover the player's car or the road ahead.
  if (z <= cameraZ || z >= SOLID_FROM) return 1.0f;
  if (z <= FADE_FROM) return SEE_THROUGH_OPACITY;
  const float t = (z - FADE_FROM) / (SOLID_FROM - FADE_FROM);
  return SEE_THROUGH_OPACITY + (1.0f - SEE_THROUGH_OPACITY) * t;
}

float OpponentSeeThrough::GetOpacity(int opponentIndex) const {
  if (opponentIndex < 0 || static_cast<std::size_t>(opponentIndex) >= opponents.size()) return 1.0f;
  return opponents[static_cast<std::size_t>(opponentIndex)].opacity;
}

void OpponentSeeThrough::Update() {
  OtherCarsManager* race = OtherCarsManager::INSTANCE;
  const Camera* camera = Camera::GetMain();
  if (!race || !camera || !race->GetCar(0)) return;
  opponents.resize(OtherCarsManager::OPPONENTS);
  const float cameraZ = camera->GetTransform().GetPosition().z;
  for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) {
    SceneObject& holder = race->GetCar(i)->GetCarSceneObject();
    const float opacity = holder.IsActiveInHierarchy() ? OpacityAt(holder.GetTransform().GetPosition().z, cameraZ) : 1.0f;
    Show(opponents[static_cast<std::size_t>(i)], holder, opacity);
  }
}

void OpponentSeeThrough::Show(Opponent& opponent, SceneObject& holder, float opacity) {
  if (opponent.parts.empty()) {
    // The model's materials are shared with every car of the model (the player's car may be one):
    // the see-through ones are this opponent's own copies.
    std::vector<MeshRenderer*> renderers;
    holder.GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* renderer : renderers) {
      const std::shared_ptr<Material> solid = renderer->GetSharedMaterial();
      if (!solid || solid->transparent) continue;
      // One copy for each material of the model, however many of its parts share it.
      auto same = std::find_if(opponent.parts.begin(), opponent.parts.end(), [&](const Drawn& d) { return d.solid == solid; });
      std::shared_ptr<Material> seeThrough = same != opponent.parts.end() ? same->seeThrough : nullptr;
      if (!seeThrough) {
        seeThrough = std::make_shared<Material>(*solid);
        seeThrough->transparent = true;
      }
      opponent.parts.push_back({*renderer, solid, seeThrough});
    }
  }
  if (opacity == opponent.opacity) return;
  opponent.opacity = opacity;
  for (Drawn& part : opponent.parts) {
    MeshRenderer* renderer = part.renderer.Get();
    if (!renderer) continue;
    if (opacity >= 1.0f) {
      renderer->SetSharedMaterial(part.solid);
      continue;
    }
    if (part.seeThrough->GetColor("_Color").a != opacity) part.seeThrough->SetColor("_Color", part.solid->GetColor("_Color").WithAlpha(opacity));
    renderer->SetSharedMaterial(part.seeThrough);
  }
}
