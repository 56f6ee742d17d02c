#pragma once
// The one component of a class that others find through its static INSTANCE (a scene's manager,
// a popup, the surviving Global): it is published when the component takes the part, cleared
// when that component goes, and cleared for every fresh start of the game (tests, the driver's
// restart) by a reset that registers itself wherever the class publishes:
//
//   void CheckpointHandler::Start() { SceneInstance<CheckpointHandler>::Publish(this); }
//   void CheckpointHandler::OnDestroy() { SceneInstance<CheckpointHandler>::Withdraw(this); }
//
// The class keeps its own `static T* INSTANCE` (declared in its header, defined in its source).

#include "platform/StaticState.h"

template <typename T>
class SceneInstance {
 public:
  // The component becomes the instance.
  static void Publish(T* component) {
    // Naming the registration here makes every class that publishes register its reset.
    static_cast<void>(&RESET);
    T::INSTANCE = component;
  }
  // Clears the instance when it is this component; a copy that never took the part (a second
  // menu scene's Global that destroys itself) leaves the one that did.
  static void Withdraw(const T* component) {
    if (T::INSTANCE == component) T::INSTANCE = nullptr;
  }
  // No instance, as at application start.
  static void Reset() { T::INSTANCE = nullptr; }

 private:
  static const StaticState::Reset RESET;
};

template <typename T>
const StaticState::Reset SceneInstance<T>::RESET(StaticState::GAME, &SceneInstance<T>::Reset);
