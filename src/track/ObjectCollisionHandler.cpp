/*
 * Carries out what the table of kinds says for a road object the car meets: the run rules hear of
 * it first, then the object is thrown or hidden. Throwing and resetting share one rigid body,
 * looked up once.
 */
#include "track/ObjectCollisionHandler.h"

#include <stdexcept>

#include "platform/Random.h"
#include "platform/RigidBody.h"
#include "platform/SceneObject.h"
#include "track/ObjectSpawner.h"
#include "track/RoadObjectKind.h"
#include "track/TrackRunRules.h"

namespace {
TrackRunRules& RunRules() {
  const ObjectSpawner* track = ObjectSpawner::Get();
  TrackRunRules* handler = track ? track->checkpointHandler.Get() : nullptr;
  if (!handler) throw std::logic_error("ObjectCollisionHandler: a road object was met outside a run (no CheckpointHandler)");
  return *handler;
}
}  // namespace

void ObjectCollisionHandler::Awake() { GetRigidBody(); }

RigidBody* ObjectCollisionHandler::GetRigidBody() {
  // The flag, not the pointer, records the lookup, so an object without a body is not searched
  // again on each call.
  if (!rigidBodyLookedUp) {
    rigidBody = GetComponent<RigidBody>();
    rigidBodyLookedUp = true;
  }
  return rigidBody;
}

void ObjectCollisionHandler::OnCollision() {
  const RoadObjectKind& kind = RoadObjectKind::Of(type);
  (RunRules().*kind.report)();
  switch (kind.meeting) {
    case RoadObjectKind::Meeting::THROWN_OFF:
      ThrowAway();
      break;
    case RoadObjectKind::Meeting::COLLECTED:
      GetSceneObject().SetActive(false);
      break;
  }
}

void ObjectCollisionHandler::ThrowAway() {
  // The three draws come in this order: x, y, z.
  const float x = Random::Range(THROW_X_MIN, THROW_X_MAX);
  const float y = Random::Range(THROW_Y_MIN, THROW_Y_MAX);
  const float z = Random::Range(THROW_Z_MIN, THROW_Z_MAX);
  // The draws are turned from local space, so the throw follows the object's rotation; without a
  // body no velocity is set, yet the object still counts as hit.
  if (RigidBody* body = GetRigidBody()) body->SetVelocity(GetTransform().TransformDirection(Vec3(x, y, z)));
  didCollide = true;
}

void ObjectCollisionHandler::ResetCollisionEffect() {
  didCollide = false;
  if (RigidBody* body = GetRigidBody()) body->SetVelocity(Vec3(0.0f));
}
