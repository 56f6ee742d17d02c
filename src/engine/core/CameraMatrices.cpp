#include "engine/core/CameraMatrices.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace engine {

namespace {

// A camera scaled by its parents still sees the world at its own size.
Mat4 WithoutScale(const Mat4& world) {
  Mat4 m(1.0f);
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3 column = Vec3(world[axis]);
    const float length = glm::length(column);
    m[axis] = Vec4(length > 0.0f ? column / length : Vec3(0.0f), 0.0f);
  }
  m[3] = world[3];
  return m;
}

}  // namespace

CameraMatrices::CameraMatrices(const Camera& camera, const Mat4& world, float width, float height)
    : placement(WithoutScale(world)), view(glm::inverse(placement)) {
  const float aspect = height > 0 ? width / height : 1.0f;
  projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

}  // namespace engine
