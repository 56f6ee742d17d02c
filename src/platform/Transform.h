#pragma once
// The place of a scene object: parent, ordered children, local position, rotation and scale.

#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class SceneObject;
namespace engine {
class SceneRegistry;
}

enum class Space { SELF, WORLD };

class Transform final : public Object {
 public:
  SceneObject& GetSceneObject() const { return *owner; }
  const std::string& GetName() const;

  Transform* GetParent() const { return parent; }
  // Makes this a child of parent (nullptr: top level), as the last child. Keeps the local
  // position, rotation and scale unless keepWorldPosition asks to keep the world placement.
  void SetParent(Transform* newParent, bool keepWorldPosition = false);
  int GetChildCount() const { return static_cast<int>(children.size()); }
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& GetChildren() const { return children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // The first direct child with this name, or nullptr.
  Transform* FindChild(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;

  Vec3 GetLocalPosition() const { return localPosition; }
  void SetLocalPosition(Vec3 position) { localPosition = position; }
  Quat GetLocalRotation() const { return localRotation; }
  void SetLocalRotation(Quat rotation) { localRotation = rotation; }
  Vec3 GetLocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 eulerDegrees);
  Vec3 GetLocalScale() const { return localScale; }
  void SetLocalScale(Vec3 scale) { localScale = scale; }

  Mat4 GetLocalMatrix() const;
  Mat4 GetLocalToWorldMatrix() const;
  Vec3 GetPosition() const;
  void SetPosition(Vec3 worldPosition);
  Quat GetRotation() const;
  // A direction in local space expressed in world space (rotation only, no scale).
  Vec3 TransformDirection(Vec3 localDirection) const;
  Vec3 TransformPoint(Vec3 localPoint) const;
  // Rotates by Euler angles about the object's own axes or the world's.
  void Rotate(Vec3 eulerDegrees, Space space = Space::SELF);

 private:
  friend class SceneObject;
  friend class engine::ObjectRegistry;
  friend class engine::SceneRegistry;
  Transform(SceneObject& owner) : owner(&owner) {}
  Transform(const Transform& original, SceneObject& owner);

  SceneObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};
};
