#pragma once
// What the loaded scenes show in one frame: the mesh renderers, particle systems, cameras and
// the light of every object active in the hierarchy, with their world matrices.

#include <memory>
#include <vector>

#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/ParticleSystem.h"

class SceneObject;

namespace engine::sdl {

struct DrawItem {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  Mat4 world{1.0f};
  int layer = 0;
  bool standsStill = false;  // MeshRenderer::standsStill
};

struct ParticleEmitter {
  const ParticleSystem* system = nullptr;
  Mat4 world{1.0f};
  int layer = 0;
};

struct CameraView {
  const Camera* camera = nullptr;
  Mat4 world{1.0f};
  bool retro = false;
  int pixelHeight = 0;
  int colorLevels = 0;
};

// A picture that a camera draws into (Camera::targetTexture) as the interface shows it: where, in
// pixels from the top left of the screen.
struct ShownPicture {
  const Texture* texture = nullptr;
  Rect rect;
  std::size_t firstVertex = 0;  // of its quad among the interface's vertices
  bool untinted = false;        // drawn with full opacity: where the picture is opaque, it hides what is beneath
};

class SceneSnapshot {
 public:
  // Walks the loaded scenes (engine::SceneRegistry) once.
  void Collect();

  std::vector<DrawItem> items;
  std::vector<ParticleEmitter> emitters;
  std::vector<CameraView> cameras;  // active, enabled cameras in ascending depth
  bool hasLight = false;
  Vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vec3 lightColor{0.0f};

 private:
  void Visit(const SceneObject& object, const Mat4& parentWorld);
};

}  // namespace engine::sdl
