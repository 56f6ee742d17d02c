#pragma once
// Primitive shapes for authored content, centred on the origin unless said otherwise.
// Winding: for every triangle (a, b, c) the cross product (b - a) x (c - a) points out of the shape.

#include <memory>

#include "platform/Mesh.h"

class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> Box(Vec3 size, Color color = Color::White());
  // A box whose top face is narrower than its bottom by taper on each side (x) and shorter by
  // taperZ at the front and back: cabins, wedges, ramps.
  static std::shared_ptr<Mesh> TaperedBox(Vec3 size, float taper, float taperZ, Color color = Color::White());
  // Along the x axis (a wheel), with this many sides.
  static std::shared_ptr<Mesh> Cylinder(float radius, float width, int sides, Color color = Color::White());
  static std::shared_ptr<Mesh> Sphere(float radius, int segments, Color color = Color::White());
  // A flat quad in the x-z plane, facing up, with uvs repeated tilesX by tilesZ times.
  static std::shared_ptr<Mesh> Plane(float width, float length, float tilesX = 1, float tilesZ = 1, Color color = Color::White());
  // A flat quad in the x-y plane facing -z (towards the camera).
  static std::shared_ptr<Mesh> Quad(float width, float height, Color color = Color::White());
  // A ramp in the x-z plane sloping from height 0 at z = 0 down to -drop at z = length.
  static std::shared_ptr<Mesh> Slope(float width, float length, float drop, Color color = Color::White());
};
