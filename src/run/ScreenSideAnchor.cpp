/*
 * Each update moves the object sideways to a set share of the half-width of the parent camera's
 * view at the object's depth.
 */
#include "run/ScreenSideAnchor.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"

void ScreenSideAnchor::Update() {
  const Transform* parent = GetTransform().GetParent();
  const Camera* camera = parent ? parent->GetSceneObject().GetComponent<Camera>() : nullptr;
  // A zero height would break the division below.
  if (!camera || Screen::GetHeight() <= 0) return;
  Vec3 position = GetTransform().GetLocalPosition();
  const float aspect = static_cast<float>(Screen::GetWidth()) / static_cast<float>(Screen::GetHeight());
  const float halfWidth = position.z * std::tan(glm::radians(camera->fieldOfView) * 0.5f) * aspect;
  position.x = side * halfWidth;
  GetTransform().SetLocalPosition(position);
}
