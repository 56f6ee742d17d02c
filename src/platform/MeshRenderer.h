#pragma once
// Draws a mesh with a shared material at its object's transform.

#include <memory>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

class MeshRenderer final : public ComponentOf<MeshRenderer> {
 public:
  std::shared_ptr<Mesh> mesh;

  std::shared_ptr<Material> GetSharedMaterial() const { return sharedMaterial; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterial = std::move(material); }
  // The world-space bounds of the mesh at the object's current transform.
  Bounds GetBounds() const;
  // Scenery that stays where it is while the camera looks at it (a city beside the road): the
  // renderer may keep its picture from one frame to the next and draw only what moves over it.
  // It still notices when such an object moves or changes, at the cost of drawing it again.
  bool standsStill = false;

 private:
  std::shared_ptr<Material> sharedMaterial;
};
