/*
 * Builds simple coloured meshes in code. Each shape makes an empty Mesh, appends vertices and
 * indices to it, and passes it through Finish before handing it out. All but the sphere are put
 * together from flat faces with vertices of their own, which gives hard edges; the sphere shares
 * its vertices for smooth shading. The order of a face's corners decides which way its normal
 * points.
 */
#include "platform/MeshBuilder.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace {

void AddTriangleFace(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, Color color) {
  // Taken before the vertices are added, so that the indices point at this face's own three: with
  // 4 vertices present they are 4, 5 and 6.
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  Vec3 normal = glm::cross(b - a, c - a);
  const float length = glm::length(normal);
  // Corners on one line give a zero cross product; the normal then points up instead of dividing
  // by zero.
  normal = length > 0 ? normal / length : Vec3(0, 1, 0);
  for (const Vec3& p : {a, b, c}) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(normal);
    mesh.colors.push_back(color);
  }
  mesh.uvs.push_back(ua);
  mesh.uvs.push_back(ub);
  mesh.uvs.push_back(uc);
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// A flat quad a-b-c-d, counter-clockwise seen from outside (in the sense of the cross product).
void AddQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 uvScale = {1, 1}) {
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  Vec3 normal = glm::cross(b - a, c - a);
  const float length = glm::length(normal);
  // Only a, b and c set the normal, so d has to lie in their plane for the shading to fit.
  normal = length > 0 ? normal / length : Vec3(0, 1, 0);
  const Vec2 uv[4] = {{0, 0}, {uvScale.x, 0}, {uvScale.x, uvScale.y}, {0, uvScale.y}};
  const Vec3 corners[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    mesh.positions.push_back(corners[i]);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv[i]);
    mesh.colors.push_back(color);
  }
  // Two triangles share the diagonal a-c: for base 8 they are 8, 9, 10 and 8, 10, 11.
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Has to come after the last vertex, since the bounds are computed from the positions present.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
  mesh->name = name;
  mesh->RecalculateBounds();
  mesh->Apply();
  return mesh;
}

// The eight corners of a box whose top is inset by taper (x) and taperZ (z).
void AddBoxFaces(Mesh& mesh, Vec3 size, float taper, float taperZ, Color color) {
  const Vec3 h = size * 0.5f;
  const Vec3 b0{-h.x, -h.y, -h.z}, b1{h.x, -h.y, -h.z}, b2{h.x, -h.y, h.z}, b3{-h.x, -h.y, h.z};
  // The inset applies on both sides: size.x 2 with taper 0.2 gives a bottom from -1 to 1 and a top
  // from -0.8 to 0.8. A taper equal to h.x narrows the top to a line, and a larger one makes its
  // edges cross.
  const Vec3 t0{-h.x + taper, h.y, -h.z + taperZ}, t1{h.x - taper, h.y, -h.z + taperZ}, t2{h.x - taper, h.y, h.z - taperZ},
      t3{-h.x + taper, h.y, h.z - taperZ};
  // The corner order makes each normal point outwards. Here t0 to t3 runs along +z and t2 lies
  // towards +x, and z cross x is +y.
  AddQuad(mesh, t0, t3, t2, t1, color);  // top (+y)
  AddQuad(mesh, b0, b1, b2, b3, color);  // bottom (-y)
  AddQuad(mesh, b0, t0, t1, b1, color);  // front (-z)
  AddQuad(mesh, b2, t2, t3, b3, color);  // back (+z)
  AddQuad(mesh, b3, t3, t0, b0, color);  // left (-x)
  AddQuad(mesh, b1, t1, t2, b2, color);  // right (+x)
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size, Color color) {
  auto mesh = std::make_shared<Mesh>();
  AddBoxFaces(*mesh, size, 0.0f, 0.0f, color);
  return Finish(mesh, "Box");
}

std::shared_ptr<Mesh> MeshBuilder::TaperedBox(Vec3 size, float taper, float taperZ, Color color) {
  auto mesh = std::make_shared<Mesh>();
  AddBoxFaces(*mesh, size, taper, taperZ, color);
  return Finish(mesh, "TaperedBox");
}

// The axis runs along x and is centred on the origin. Each side adds a wall quad and a triangle
// for either cap, 10 vertices in all, so 8 sides make 80. Fewer than 3 sides are raised to 3.
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float width, int sides, Color color) {
  auto mesh = std::make_shared<Mesh>();
  sides = sides < 3 ? 3 : sides;
  const float hx = width * 0.5f;
  for (int i = 0; i < sides; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vec3 p0{0, std::cos(a0) * radius, std::sin(a0) * radius};
    const Vec3 p1{0, std::cos(a1) * radius, std::sin(a1) * radius};
    AddQuad(*mesh, Vec3(-hx, 0, 0) + p0, Vec3(-hx, 0, 0) + p1, Vec3(hx, 0, 0) + p1, Vec3(hx, 0, 0) + p0, color);
    AddTriangleFace(*mesh, Vec3(hx, 0, 0), Vec3(hx, 0, 0) + p0, Vec3(hx, 0, 0) + p1, {0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, color);
    // Takes p1 before p0, the reverse of the other cap, so that the normal points to -x.
    AddTriangleFace(*mesh, Vec3(-hx, 0, 0), Vec3(-hx, 0, 0) + p1, Vec3(-hx, 0, 0) + p0, {0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, color);
  }
  return Finish(mesh, "Cylinder");
}

// Lays a grid of rings from the top pole (phi 0) to the bottom one (phi pi). With 8 segments there
// are 4 rings, hence 5 rows of 9 vertices, 45 in all.
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, Color color) {
  auto mesh = std::make_shared<Mesh>();
  segments = segments < 4 ? 4 : segments;
  const int rings = segments / 2;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float phi = v * glm::pi<float>();
    // The last column repeats the position of the first with u = 1; without it the texture would
    // run backwards across the final strip.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float theta = u * glm::two_pi<float>();
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      mesh->positions.push_back(n * radius);
      mesh->normals.push_back(n);
      mesh->uvs.push_back({u, v});
      mesh->colors.push_back(color);
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // b lies one row below a. With 8 segments the stride is 9, so r = 1, s = 2 gives a = 11, b =
      // 20 and the triangles 11, 12, 20 and 12, 21, 20.
      const std::uint32_t a = r * stride + s, b = a + stride;
      mesh->indices.insert(mesh->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return Finish(mesh, "Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float length, float tilesX, float tilesZ, Color color) {
  auto mesh = std::make_shared<Mesh>();
  const float hx = width * 0.5f, hz = length * 0.5f;
  // The scales go in swapped to match the swap below: for tilesX 2 and tilesZ 10 the corner (hx,
  // hz) first gets (10, 2) and ends with (2, 10).
  AddQuad(*mesh, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, color, {tilesZ, tilesX});
  // The quad's uvs run along z first; swap so that u runs across (x) and v along (z).
  for (Vec2& uv : mesh->uvs) uv = {uv.y, uv.x};
  return Finish(mesh, "Plane");
}

// Stands upright in the xy plane, centred on the origin, with its normal along -z.
std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height, Color color) {
  auto mesh = std::make_shared<Mesh>();
  const float hx = width * 0.5f, hy = height * 0.5f;
  AddQuad(*mesh, {-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, color);
  return Finish(mesh, "Quad");
}

// Starts at the origin's height and falls towards +z: length 10 and drop 2 lead from y = 0 at z =
// 0 to y = -2 at z = 10.
std::shared_ptr<Mesh> MeshBuilder::Slope(float width, float length, float drop, Color color) {
  auto mesh = std::make_shared<Mesh>();
  const float hx = width * 0.5f;
  AddQuad(*mesh, {-hx, 0, 0}, {-hx, -drop, length}, {hx, -drop, length}, {hx, 0, 0}, color);
  return Finish(mesh, "Slope");
}
