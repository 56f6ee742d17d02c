#pragma once
// Triangle geometry made by code. Vertex colours multiply the material's base colour.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;  // empty: white
  std::vector<std::uint32_t> indices;

  // The local bounds, computed from the positions by RecalculateBounds.
  const Bounds& GetBounds() const { return bounds; }
  void RecalculateBounds();
  // Face normals averaged per vertex.
  void RecalculateNormals();
  // Appends another mesh moved by a matrix, tinted by a colour.
  void Append(const Mesh& other, const Mat4& transform, Color tint = Color::White());
  // Marks the geometry changed so that the renderer uploads it again.
  void Apply() { ++version; }
  unsigned GetVersion() const { return version; }

 private:
  Bounds bounds;
  unsigned version = 1;
};
