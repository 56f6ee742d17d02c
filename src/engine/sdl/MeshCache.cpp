/*
 * Copies meshes into GL buffers on demand and hands out the handles needed to draw them. Get looks
 * a mesh up by its address and calls Upload when the entry is new or the mesh's version has
 * changed. Entries hold the mesh weakly, so the cache does not keep it alive; Collect later frees
 * what has expired. Anything that uploads or frees needs the GL context current.
 */
#include "engine/sdl/MeshCache.h"

#include <cstddef>
#include <vector>

#include "engine/sdl/ShaderLibrary.h"

namespace engine::sdl {

namespace {

// One interleaved vertex: 12 floats, 48 bytes, with normal, uv and color at byte offsets 12, 24
// and 32. Upload tells GL this layout through offsetof.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

// The bounds of the positions themselves: the shaders place lane lines and glowing edges by
// them, whether or not the mesh's own bounds were recalculated.
void MeasureBounds(const Mesh& mesh, GpuMesh& gpu) {
  if (mesh.positions.empty()) return;
  Bounds b{mesh.positions[0], mesh.positions[0]};
  for (const Vec3& p : mesh.positions) b.Encapsulate(p);
  gpu.boundsMin = b.min;
  gpu.boundsSize = b.Size();
}

}  // namespace

MeshCache::~MeshCache() { Release(); }

const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->positions.empty()) return nullptr;
  auto found = meshes.find(mesh.get());
  // The address alone does not identify a mesh, since the allocator may reuse it. The expired weak
  // pointer shows that the entry belonged to an earlier one.
  if (found != meshes.end() && found->second.source.expired()) {
    // A new mesh at the address of a freed one.
    Free(found->second);
    meshes.erase(found);
    found = meshes.end();
  }
  if (found == meshes.end()) {
    found = meshes.emplace(mesh.get(), GpuMesh{}).first;
    found->second.source = mesh;
  }
  GpuMesh& gpu = found->second;
  // The vao test forces the first upload even if a new mesh's version equals the 0 a fresh entry
  // starts with.
  if (gpu.version != mesh->GetVersion() || gpu.vao == 0) {
    Upload(*mesh, gpu);
    gpu.version = mesh->GetVersion();
  }
  // Null also when the mesh has positions but no complete triangle. The pointer stays valid while
  // other meshes are added, until this entry is erased.
  return gpu.indexCount > 0 ? &gpu : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
  std::vector<Vertex> vertices(mesh.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    const Vec3& p = mesh.positions[i];
    // Normals, uvs and colours may be shorter than the positions; the gaps get an upward normal,
    // uv 0 and white.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0.0f, 1.0f, 0.0f);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  std::vector<std::uint32_t> indices;
  for (std::uint32_t index : mesh.indices) {
    if (index < vertices.size()) indices.push_back(index);
  }
  // Without indices, each three positions in a row form a triangle: 7 positions give 0 to 5, and
  // the last is left out.
  if (mesh.indices.empty()) {
    for (std::uint32_t i = 0; i + 2 < vertices.size(); i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
  }
  indices.resize(indices.size() / 3 * 3);
  MeasureBounds(mesh, gpu);

  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  // The vertex array must be bound first, as it records the index buffer and the attribute
  // pointers set below.
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint slot, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(ATTRIBUTE_POSITION, 3, offsetof(Vertex, position));
  attribute(ATTRIBUTE_NORMAL, 3, offsetof(Vertex, normal));
  attribute(ATTRIBUTE_UV, 2, offsetof(Vertex, uv));
  attribute(ATTRIBUTE_COLOR, 4, offsetof(Vertex, color));
  // The four columns of the model matrix advance once per instance instead of once per vertex.
  // Their pointers are not set here.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(ATTRIBUTE_MODEL + column);
    glVertexAttribDivisor(ATTRIBUTE_MODEL + column, 1);
  }
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indices.size());
}

void MeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  // Zeroed handles make a second Free do nothing and make Get upload again.
  gpu = GpuMesh{};
}

void MeshCache::Collect() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshCache::Release() {
  for (auto& [mesh, gpu] : meshes) Free(gpu);
  meshes.clear();
}

}  // namespace engine::sdl
