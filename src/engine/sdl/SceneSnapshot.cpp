/*
 * Gathers what one frame draws into flat lists by walking the object trees depth first,
 * multiplying each local matrix onto its parent's world matrix. Collect empties the lists, starts
 * Visit at the roots and then sorts the cameras. Emitters and camera views hold plain pointers to
 * components, so they are valid only while those components live.
 */
#include "engine/sdl/SceneSnapshot.h"

#include <algorithm>

#include "engine/core/SceneRegistry.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/RetroPixelEffect.h"
#include "platform/SceneObject.h"

namespace engine::sdl {

void SceneSnapshot::Collect() {
  items.clear();
  emitters.clear();
  cameras.clear();
  // Only the flag is reset: lightDirection and lightColor keep an earlier walk's values when no
  // light is found.
  hasLight = false;
  for (const SceneObject* root : SceneRegistry::Get().GetRoots()) {
    if (root && !root->IsTemplate() && !root->IsMarkedForDestroy()) Visit(*root, Mat4(1.0f));
  }
  // Stable, so cameras of equal depth stay in walk order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const CameraView& a, const CameraView& b) { return a.camera->depth < b.camera->depth; });
}

void SceneSnapshot::Visit(const SceneObject& object, const Mat4& parentWorld) {
  // Returning here also skips the children, so an inactive object hides its whole subtree.
  if (!object.IsActiveSelf()) return;
  const Mat4 world = parentWorld * object.GetTransform().GetLocalMatrix();
  const int layer = object.GetLayer();
  for (const auto& component : object.GetComponents()) {
    if (!component->IsEnabled()) continue;
    Component* c = component.get();
    if (auto* renderer = engine::CastComponent<MeshRenderer>(*c)) {
      if (renderer->mesh && renderer->GetSharedMaterial()) items.push_back({renderer->mesh, renderer->GetSharedMaterial(), world, layer, renderer->standsStill});
    } else if (auto* particles = engine::CastComponent<ParticleSystem>(*c)) {
      emitters.push_back({particles, world, layer});
    } else if (auto* camera = engine::CastComponent<Camera>(*c)) {
      CameraView view{camera, world};
      if (auto* retro = object.GetComponent<RetroPixelEffect>(); retro && retro->IsEnabled()) {
        view.retro = true;
        view.pixelHeight = retro->pixelHeight;
        view.colorLevels = retro->colorLevels;
      }
      cameras.push_back(view);
    } else if (auto* light = engine::CastComponent<Light>(*c); light && !hasLight) {
      // The first enabled light met wins.
      hasLight = true;
      // With w = 0 the translation drops out; a zero scale leaves no length to normalize, hence
      // the downward fallback.
      const Vec3 forward = Vec3(world * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
      lightDirection = glm::length(forward) > 0.0f ? glm::normalize(forward) : Vec3(0.0f, -1.0f, 0.0f);
      lightColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
  }
  for (const Transform* child : object.GetTransform().GetChildren()) Visit(child->GetSceneObject(), world);
}

}  // namespace engine::sdl
