#pragma once
// What a road object does when the car meets it: an obstacle reports the hit and is thrown off
// the road under physics, a life or coin pickup reports itself and disappears. Sits on the root
// of each road-object template (a pickup's handler must be on the root: collecting hides the
// handler's object, and the pool re-activates only the root of a reused clone).

#include "platform/Component.h"

class RigidBody;

// The scene setting of a road object's collision reaction, on its template. Each type has its row
// in the table of kinds (track/RoadObjectKind.h), which says what meeting it does.
struct ObjectCollisionHandlerSettings {
  enum Type : int { OBSTACLE = 0, POINT = 1, COIN = 2 };
  Type type = OBSTACLE;
};

class ObjectCollisionHandler final : public ComponentOf<ObjectCollisionHandler>, public ObjectCollisionHandlerSettings {
 public:
  // A clone keeps the type and finds the physics body of its own object.
  using Settings = ObjectCollisionHandlerSettings;

  ObjectCollisionHandler() = default;

  // The car met this object.
  void OnCollision();
  // Stops a thrown obstacle (velocity zero) so that its clone can be reused.
  void ResetCollisionEffect();
  // An obstacle that has been hit and is flying away.
  bool DidCollide() const { return didCollide; }

  // Range of the random throw of a hit obstacle, in the handler's local space.
  static constexpr float THROW_X_MIN = -15.0f, THROW_X_MAX = 15.0f;
  static constexpr float THROW_Y_MIN = 15.0f, THROW_Y_MAX = 25.0f;
  static constexpr float THROW_Z_MIN = 10.0f, THROW_Z_MAX = 20.0f;

 protected:
  void Awake() override;

 private:
  RigidBody* GetRigidBody();
  void ThrowAway();

  RigidBody* rigidBody = nullptr;
  bool rigidBodyLookedUp = false;
  bool didCollide = false;
};
