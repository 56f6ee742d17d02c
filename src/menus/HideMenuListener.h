#pragma once
// Shows and hides a second scene object together with its own (the garage's car model, which
// lives outside the interface, goes with the garage screen).

#include "platform/Component.h"
#include "platform/Object.h"

class SceneObject;

class HideMenuListener final : public ComponentOf<HideMenuListener> {
 public:
  // Scene settings.
  Ref<SceneObject> sceneObjectToHideAsWell;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
