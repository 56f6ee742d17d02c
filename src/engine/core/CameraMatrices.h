#pragma once
// The matrices a camera sees the world through, from its world matrix and the size of the picture
// it draws. The renderer draws with them and Camera::WorldToScreenPoint answers with them where a
// point shows on the screen, so that the two always agree.

#include "platform/Camera.h"
#include "platform/Math.h"

namespace engine {

class CameraMatrices {
 public:
  // world: the camera's world matrix, scale and all; width and height: the picture's, in pixels
  // (a height of 0 is taken as a square picture).
  CameraMatrices(const Camera& camera, const Mat4& world, float width, float height);

  Mat4 placement;   // the camera's position and axes in the world, without the scale of its transforms
  Mat4 view;        // the world into the camera's own space (x right, y up, z ahead)
  Mat4 projection;  // the camera's own space into clip space
};

}  // namespace engine
