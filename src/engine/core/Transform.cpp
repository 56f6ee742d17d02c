/*
 * Keeps an object's pose relative to its parent and works out world poses by walking up the parent
 * chain on each request; nothing is cached here. SetParent alone changes the parent: it updates
 * the child lists or the scene's root registry, the dormant flag and, if asked, the local pose,
 * then tells the lifecycle about a change of activity. The sibling methods only reorder the
 * parent's list, and world values being set go back to local ones through the parent's inverse.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneRegistry.h"
#include "platform/SceneObject.h"

// Copies the pose and binds it to the new owner. The original's parent and children are not taken
// over, so the copy has to be linked separately.
Transform::Transform(const Transform& original, SceneObject& owner)
    : Object(original),
      owner(&owner),
      localPosition(original.localPosition),
      localRotation(original.localRotation),
      localScale(original.localScale) {}

const std::string& Transform::GetName() const { return owner->GetName(); }

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) throw std::out_of_range("Transform::GetChild: index " + std::to_string(index) + " of " + std::to_string(GetChildCount()));
  return *children[static_cast<std::size_t>(index)];
}

// A transform counts as its own child, which lets SetParent refuse itself and its descendants with
// one test.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent) {
    if (at == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPosition) {
  if (newParent == parent) {
    if (newParent) SetAsLastSibling();
    return;
  }
  if (newParent && newParent->IsChildOf(*this)) throw std::logic_error("Transform::SetParent: '" + newParent->GetName() + "' is below '" + GetName() + "'");
  // The world matrix and the activity are read before a link changes, because both depend on the
  // old parent chain.
  const Mat4 world = GetLocalToWorldMatrix();
  const bool wasActive = owner->IsActiveInHierarchy();
  if (parent) {
    std::erase(parent->children, this);
  } else {
    engine::SceneRegistry::Get().RemoveRoot(*owner);
  }
  parent = newParent;
  ++SceneObject::hierarchyVersion;
  if (parent) {
    parent->children.push_back(this);
    owner->dormant = parent->owner->dormant;
  } else {
    owner->dormant = false;
    engine::SceneRegistry::Get().AddRoot(*owner);
  }
  if (keepWorldPosition) {
    const Mat4 parentWorld = parent ? parent->GetLocalToWorldMatrix() : Mat4(1.0f);
    const Mat4 local = glm::inverse(parentWorld) * world;
    localPosition = Vec3(local[3]);
    // The matrix columns are the rotated axes times the scale: their lengths give the scale, and
    // dividing by it leaves the rotation. A zero scale divides by 1 instead, which avoids NaN.
    Vec3 scale{glm::length(Vec3(local[0])), glm::length(Vec3(local[1])), glm::length(Vec3(local[2]))};
    localScale = scale;
    glm::mat3 rotation(Vec3(local[0]) / (scale.x != 0 ? scale.x : 1), Vec3(local[1]) / (scale.y != 0 ? scale.y : 1),
                       Vec3(local[2]) / (scale.z != 0 ? scale.z : 1));
    localRotation = glm::quat_cast(rotation);
  }
  // Reported last, so that the lifecycle finds the links, the root list and the pose in their new
  // state.
  const bool isActive = owner->IsActiveInHierarchy();
  if (isActive && !wasActive) engine::Lifecycle::Get().BecameActive(*owner);
  if (!isActive && wasActive) engine::Lifecycle::Get().BecameInactive(*owner);
}

int Transform::GetSiblingIndex() const {
  if (!parent) return 0;
  auto found = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(found - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent) return;
  std::erase(parent->children, this);
  // Clamped after the removal: of 4 children 3 are left, so index 9 becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(parent->children.size()));
  parent->children.insert(parent->children.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (!parent) return;
  std::erase(parent->children, this);
  parent->children.push_back(this);
}

Transform* Transform::FindChild(std::string_view name) const {
  for (Transform* child : children) {
    if (child->GetName() == name) return child;
  }
  return nullptr;
}

Vec3 Transform::GetLocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(Vec3 eulerDegrees) { localRotation = EulerToQuat(eulerDegrees); }

Mat4 Transform::GetLocalMatrix() const {
  Mat4 matrix = glm::translate(Mat4(1.0f), localPosition);
  matrix *= glm::mat4_cast(localRotation);
  return glm::scale(matrix, localScale);
}

Mat4 Transform::GetLocalToWorldMatrix() const {
  Mat4 matrix = GetLocalMatrix();
  // Parents multiply from the left, so a point passes the nearest transform first and the root
  // last.
  for (const Transform* at = parent; at; at = at->parent) matrix = at->GetLocalMatrix() * matrix;
  return matrix;
}

Vec3 Transform::GetPosition() const { return Vec3(GetLocalToWorldMatrix()[3]); }

void Transform::SetPosition(Vec3 worldPosition) {
  const Mat4 parentWorld = parent ? parent->GetLocalToWorldMatrix() : Mat4(1.0f);
  localPosition = Vec3(glm::inverse(parentWorld) * Vec4(worldPosition, 1.0f));
}

Quat Transform::GetRotation() const {
  Quat rotation = localRotation;
  for (const Transform* at = parent; at; at = at->parent) rotation = at->localRotation * rotation;
  return rotation;
}

Vec3 Transform::TransformDirection(Vec3 localDirection) const { return GetRotation() * localDirection; }

Vec3 Transform::TransformPoint(Vec3 localPoint) const { return Vec3(GetLocalToWorldMatrix() * Vec4(localPoint, 1.0f)); }

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat delta = EulerToQuat(eulerDegrees);
  if (space == Space::SELF) {
    localRotation = localRotation * delta;
  } else {
    // Applying delta to the world rotation turns about the world's axes; the parent's inverse
    // brings the result back to local.
    const Quat world = GetRotation();
    const Quat parentWorld = parent ? parent->GetRotation() : Quat(1, 0, 0, 0);
    localRotation = glm::inverse(parentWorld) * (delta * world);
  }
}
