#pragma once
// Authored content of the track: the road piece, the end slope, the road looks, the obstacle
// and the two pickups, and the material tables of the world themes. Templates are registered
// under resource paths and built once per engine start.

#include <memory>
#include <vector>

#include "content/WorldSettings.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObjectSpawner.h"

class Material;
class SceneObject;
class Transform;
class WorldThemesManager;

class RunTemplates {
 public:
  // The road is authored for the default lane count, centred on x = 0; the track stretches it
  // across for other counts.
  static constexpr float ROAD_WIDTH = WorldSettings::ROAD_DEFAULT_LANES * ObjectSpawner::LANE_WIDTH;
  // Length of a road piece; with the track's extra length (the joint) the pieces repeat every
  // 200, and a steel expansion joint fills the stretch between two pieces.
  static constexpr float ROAD_PIECE_LENGTH = 190.625f;
  static constexpr float ROAD_JOINT_LENGTH = ObjectSpawner::extraRoadZLength;

  static constexpr const char* ROAD_PIECE_PATH = "Track/RoadPiece";
  static constexpr const char* OPPONENT_CAR_PATH = "Track/OpponentCar";

  // Registers the track templates (once per engine start; later calls do nothing).
  static void RegisterTemplates();
  static SceneObject& RoadPiece();
  // The template of a kind of road object (the obstacle, the life pickup, the coin pickup),
  // carrying an ObjectCollisionHandler of that type.
  static SceneObject& RoadObjectTemplate(ObjectCollisionHandler::Type type);
  // The rig an opponent's model sits on: an animator with the swerves of the player's car.
  static SceneObject& OpponentCar();

  // The fixed end piece of the road, under the road parent.
  static SceneObject& BuildEndSlope(Transform& roadParent);
  // The road looks, one per entry of WorldThemesManager::Roads, in that order.
  static const std::vector<std::shared_ptr<Material>>& RoadMaterials();
  // Fills the background, road and obstacle tables, named by their indices.
  static void FillThemeTables(WorldThemesManager& manager);
};
