/*
 * Holds the table that links each type of road object to its template, pool, place and effect, and
 * looks rows up by type. The setting, pool and report columns are pointers to members, so a row is
 * bound to no particular track: the caller applies it to its own ObjectSpawner or TrackRunRules.
 */
#include "track/RoadObjectKind.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "helpers/SceneObjectPool.h"
#include "platform/SceneObject.h"
#include "track/ObjectSpawner.h"
#include "track/TrackRunRules.h"

// In type order. A pickup's place in the free lane is planned per checkpoint
// (ObjectSpawner::SpawnPickupsForCheckpoint); obstacles fill the lanes beside it.
const RoadObjectKind RoadObjectKind::KINDS[] = {
    {ObjectCollisionHandler::OBSTACLE, "obstacle", &ObjectSpawnerSettings::obstacleTemplate, "obstacleTemplate",
     &ObjectSpawner::obstaclePool, Place::BESIDE_FREE_PATH, &TrackRunRules::OnObstacleHit, Meeting::THROWN_OFF},
    {ObjectCollisionHandler::POINT, "life", &ObjectSpawnerSettings::pointTemplate, "pointTemplate",
     &ObjectSpawner::pointPool, Place::IN_FREE_PATH, &TrackRunRules::OnPointHit, Meeting::COLLECTED},
    {ObjectCollisionHandler::COIN, "coin", &ObjectSpawnerSettings::coinTemplate, "coinTemplate",
     &ObjectSpawner::coinPool, Place::IN_FREE_PATH, &TrackRunRules::OnCoinHit, Meeting::COLLECTED},
};

// The span views the static table, so it stays valid and copies no rows.
std::span<const RoadObjectKind> RoadObjectKind::All() { return {KINDS, std::size(KINDS)}; }

// Compares types instead of indexing, so the enum's values need not match row positions: COIN
// passes two rows and returns the third.
const RoadObjectKind& RoadObjectKind::Of(ObjectCollisionHandler::Type type) {
  for (const RoadObjectKind& kind : KINDS) {
    if (kind.type == type) return kind;
  }
  throw std::logic_error("RoadObjectKind: the road object type " + std::to_string(static_cast<int>(type)) +
                         " has no row in the table of kinds");
}
