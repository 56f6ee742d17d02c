#pragma once
// While its object is shown, other objects are hidden, and shown again once it goes: a locked
// world's lock and price stand in place of the world's stars and progress, which would otherwise
// show through.

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class SceneObject;

class HidesWhileShown final : public ComponentOf<HidesWhileShown> {
 public:
  // Scene settings.
  std::vector<Ref<SceneObject>> hidden;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
