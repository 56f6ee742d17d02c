#pragma once
// A perspective camera. The main camera draws the scene to the screen; a camera with a target
// texture draws the objects of its layers into that texture (a car shown inside the interface).

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Texture.h"

class Camera final : public ComponentOf<Camera> {
 public:
  // The first active, enabled camera marked main, or nullptr.
  static Camera* GetMain();

  bool isMain = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 400.0f;
  // Clears to the sky of RenderSettings when true, otherwise to the background colour.
  bool clearToSky = true;
  Color background{0.1f, 0.1f, 0.15f, 1.0f};
  std::shared_ptr<Texture> targetTexture;  // nullptr: the screen
  unsigned layerMask = 0xFFFFFFFFu;        // bit n: objects of layer n are drawn
  int depth = 0;                           // cameras are drawn in ascending depth

  // Where a point of the world shows on the screen as the main view draws it: x and y in pixels
  // from the left and the top edge, z its distance in front of the camera (negative behind).
  Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
  // The vertical field of view that shows a point of the camera's own space (x right, y up, z
  // ahead) at the left or right edge of a screen of this aspect (width / height).
  static float FieldOfViewToShow(Vec3 cameraPoint, float aspect);
};
