#pragma once
// The kinds of road object, one row each: the scene setting of the track that holds its template,
// the pool the track keeps its clones in, where it stands in a row, what meeting it does and the
// name the driver gives it. The track's spawning, the collision reaction, the run scene and the
// driver all read this table, so that a new kind is a value of ObjectCollisionHandler::Type, a
// row here, its template and its rule (docs/conventions.md, "How to add").

#include <memory>
#include <span>

#include "platform/Object.h"
#include "track/ObjectCollisionHandler.h"

class ObjectSpawner;
class SceneObject;
class SceneObjectPool;
class TrackRunRules;
struct ObjectSpawnerSettings;

class RoadObjectKind {
 public:
  // Where the kind stands in a row.
  enum class Place {
    BESIDE_FREE_PATH,  // fills the lanes beside the free path: an obstacle
    IN_FREE_PATH,      // planned per checkpoint and put in the free lane: a pickup
  };
  // What becomes of the object once the run rules have been told.
  enum class Meeting {
    THROWN_OFF,  // flies off the road under physics; collected when its row is cleared
    COLLECTED,   // hides at once
  };

  ObjectCollisionHandler::Type type;
  // The object's type in the driver's rows.
  const char* driverName;
  // The track's scene setting that holds the template, and the setting's name for its errors.
  Ref<SceneObject> ObjectSpawnerSettings::*templateSetting;
  const char* templateSettingName;
  // The track's pool of clones of the template.
  std::unique_ptr<SceneObjectPool> ObjectSpawner::*pool;
  Place place;
  // What the meeting tells the run rules, then what the object itself does.
  void (TrackRunRules::*report)();
  Meeting meeting;

  // The row of a type; a type without a row is a programming error.
  static const RoadObjectKind& Of(ObjectCollisionHandler::Type type);
  // Every row, in type order.
  static std::span<const RoadObjectKind> All();

  // An obstacle blocks its lane; a row that holds anything else never gets a sliding obstacle.
  bool IsObstacle() const { return place == Place::BESIDE_FREE_PATH; }
  // The most objects of the kind one row of that many lanes holds.
  int MostPerRow(int lanes) const { return IsObstacle() ? lanes - 1 : 1; }

 private:
  // Defined in the source, where the track's pools may be named.
  static const RoadObjectKind KINDS[];
};
