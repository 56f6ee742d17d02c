/*
 * Moves the bodies in flight: a nonzero velocity puts a body's id on the list, and each step
 * advances the active ones and drops those at rest or destroyed. Ids are kept instead of pointers,
 * so a destroyed body is looked up as null.
 */
#include "engine/core/Physics.h"

#include <algorithm>

#include "engine/core/ObjectRegistry.h"
#include "platform/RigidBody.h"
#include "platform/SceneObject.h"

namespace engine {

Physics& Physics::Get() {
  static Physics physics;
  return physics;
}

void Physics::AddFlying(RigidBody& body) {
  const ObjectId id = body.GetInstanceId();
  if (std::find(flying.begin(), flying.end(), id) == flying.end()) flying.push_back(id);
}

void Physics::Step(float deltaTime) {
  for (std::size_t i = 0; i < flying.size();) {
    auto* body = static_cast<RigidBody*>(ObjectRegistry::Get().Lookup(flying[i]));
    if (!body || body->IsAtRest()) {
      // The last id fills the gap and i stays put, so the moved body is still stepped in this
      // pass.
      flying[i] = flying.back();
      flying.pop_back();
      continue;
    }
    // An inactive body stays listed with its velocity and flies on once active again.
    if (body->IsActiveAndEnabled()) body->Step(deltaTime);
    ++i;
  }
}

}  // namespace engine

void RigidBody::SetVelocity(Vec3 value) {
  velocity = value;
  atRest = value == Vec3(0.0f);
  if (!atRest) engine::Physics::Get().AddFlying(*this);
}

void RigidBody::Step(float deltaTime) {
  if (atRest) return;
  velocity.y += gravity * deltaTime;
  // The floor of 0 keeps a long step from reversing the motion: drag 2 over 0.6 s gives 0, not
  // -0.2.
  velocity *= std::max(0.0f, 1.0f - drag * deltaTime);
  Transform& transform = GetTransform();
  const Vec3 position = transform.GetPosition() + velocity * deltaTime;
  transform.SetPosition(position);
  if (angularVelocity != Vec3(0.0f)) transform.Rotate(angularVelocity * deltaTime, Space::WORLD);
  // A body below the limit that is still rising flies on.
  if (position.y < restBelowY && velocity.y <= 0.0f) {
    velocity = Vec3(0.0f);
    atRest = true;
  }
}
