#pragma once
// Meshes on the GPU: each Mesh is uploaded once per version and dropped when the game lets go
// of it.

#include <map>
#include <memory>

#include "engine/sdl/GlFunctions.h"
#include "platform/Mesh.h"

namespace engine::sdl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  unsigned version = 0;
  Vec3 boundsMin{0.0f};
  Vec3 boundsSize{0.0f};
  std::weak_ptr<const Mesh> source;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The uploaded mesh, uploading it first when it is new or changed; nullptr for an empty mesh.
  const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
  // Frees the GPU copies of meshes that no longer exist.
  void Collect();
  void Release();
  std::size_t GetCount() const { return meshes.size(); }

 private:
  static void Upload(const Mesh& mesh, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);

  std::map<const Mesh*, GpuMesh> meshes;
};

}  // namespace engine::sdl
