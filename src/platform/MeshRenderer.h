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

 private:
  std::shared_ptr<Material> sharedMaterial;
};
