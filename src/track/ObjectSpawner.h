#pragma once
// The track of a run: the two scrolling road pieces, the ring of 11 wave slots, the pools of road
// objects and the speed. Its frame tick is the clock of a run: it moves the road and the rows
// towards the car, tests the row that reaches the car against the car's lane, removes rows that
// passed behind the car (one point each) and spawns their replacements at the far end.
//
// Track coordinates: x across the road (lane 0 is the leftmost, lanes are 2 units wide), y up,
// z along the road away from the camera; the car stays at z = CAR_Z_POS. Positions are local to
// the road parent "_Road" and the object parent "_Objects".

#include <array>
#include <memory>
#include <vector>

#include "content/SpeedSchedule.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "track/ObjectCollisionHandler.h"

class SceneObject;
class SceneObjectPool;
class TrackRunRules;
class Wave;
class World;

// The scene settings of the track. Each road-object template is named by its row in the table of
// kinds (track/RoadObjectKind.h).
struct ObjectSpawnerSettings {
  Ref<TrackRunRules> checkpointHandler;
  Ref<SceneObject> roadEndSlope;
  std::vector<std::shared_ptr<Material>> roadMaterials;
  Ref<SceneObject> obstacleTemplate;
  Ref<SceneObject> pointTemplate;
  Ref<SceneObject> coinTemplate;
  Ref<SceneObject> roadTemplate;
  // Life pickups per checkpoint; forced to 0 in track mode.
  int livesToSpawnPerCheckpoint = 1;
};

class ObjectSpawner final : public ComponentOf<ObjectSpawner>, public ObjectSpawnerSettings {
 public:
  // Lowest start speed of an endless run, units per second.
  static constexpr int ENDLESS_DEFAULT_START_SPEED = SpeedSchedule::ENDLESS_DEFAULT_START_SPEED;
  // Number of wave slots, and of rows spawned at the start.
  static constexpr int ROAD_ROWS = 11;
  // Width of a lane, across the road.
  static constexpr float LANE_WIDTH = 2.0f;
  // z distance between two consecutive rows.
  static constexpr float SPACE_BETWEEN_ROWS = 10.0f;
  // A row whose z falls below this has left the road behind the car and is removed.
  static constexpr float LOWER_Z_BORDER = -10.0f;
  // z of the car; a row whose z falls below this is tested against the car's lane.
  static constexpr float CAR_Z_POS = 0.0f;
  // Empty rows left in front of the car when the run starts.
  static constexpr int ROWS_WITHOUT_WAVE = 3;
  // Added to the measured length of a road piece: the joint between two pieces.
  static constexpr float extraRoadZLength = 9.375f;
  // Longest stretch that one movement pass carries the rows; a longer frame is split into passes
  // so that no row is lost, skipped by the car test or scored twice.
  static constexpr float MAX_PASS_DISTANCE = SPACE_BETWEEN_ROWS;

  enum Axis : int { X_AXIS = 0, Z_AXIS = 1, Y_AXIS = 2 };

  // A pickup planned for one of the 20 rows after a checkpoint.
  struct PickupObject {
    int waveIndex = 0;    // slot 0 to 19 among the rows that follow the checkpoint
    bool isLife = false;  // true: a life pickup; false: a coin pickup
    // The kind of road object the pickup is.
    ObjectCollisionHandler::Type GetType() const {
      return isLife ? ObjectCollisionHandler::POINT : ObjectCollisionHandler::COIN;
    }
  };

  // The track of the current run scene.
  static ObjectSpawner* INSTANCE;
  static ObjectSpawner* Get() { return INSTANCE; }
  // The obstacle glow colours: cyan, green, magenta, red, white, yellow.
  static const std::array<Color, 6> colors;

  // The endless speed schedule, as the track applies it.
  static int GetEndlessStartSpeed(const World* world) { return SpeedSchedule::GetEndlessStartSpeed(world); }
  static int GetEndlessScoreNeededForSpeed(const World* world, int speed) {
    return SpeedSchedule::GetEndlessScoreNeededForSpeed(world, speed);
  }
  static int GetSpeedDeltaForCheckpoint(float speed, int checkpointIndex) {
    return SpeedSchedule::GetSpeedDeltaForCheckpoint(speed, checkpointIndex);
  }

  // A clone takes the settings only and builds its own track when it is created.
  using Settings = ObjectSpawnerSettings;

  ObjectSpawner();
  ~ObjectSpawner() override;

  // Current speed, units per second.
  float moveSpeed = 0.0f;
  // -1: no constant speed; any other value stops the endless checkpoint speed-ups.
  float constantMoveSpeed = -1.0f;
  // While true the frame tick does nothing (countdown, revive screen).
  bool gamePaused = false;
  // x of the left edge of the road: minus the lane count.
  float roadXOffset = 0.0f;

  // Position of an index along an axis: a lane's centre x, a height, or a row's z.
  float GetOffset(int offsetIndex, Axis axisToUse) const;
  float GetDistanceTravelled() const { return distanceTravelled; }

  // Spawns that many rows at the far end.
  void SpawnWaves(int wavesToSpawn);
  // Replaces the pickup plan of the checkpoint: the life pickups, then that many coin pickups.
  void SpawnPickupsForCheckpoint(int coinPickupsToSpawnThisCheckpoint);
  // The first planned pickup for the slot, or nullptr.
  const PickupObject* GetPickup(int waveIndex) const;
  bool PickupsContains(int waveIndex) const { return GetPickup(waveIndex) != nullptr; }
  const std::vector<PickupObject>& GetPickups() const { return pickups; }

  // Called by the run rules once per checkpoint: the speed-up, then the pickup plan.
  void GoToNextCheckpoint(int coinPickupsToSpawnThisCheckpoint);
  // Track mode: an obstacle hit halves the speed, down to 1 at least.
  void DecreaseSpeedOnHit();
  // The free lane of the nearest row ahead of zPos, or defaultValue when there is none.
  int GetNextClosestPathIndex(float zPos, int defaultValue) const;
  // The first slot, in slot order, whose z is greater than zPos (idle slots included), or nullptr.
  Wave* GetClosestNextWave(float zPos) const;

  // The wave in a slot, 0 (nearest the car) to ROAD_ROWS - 1.
  Wave& GetWave(int slot) const;
  // Slots in use; also the slot of the next row to spawn.
  int GetWavesOnScreen() const { return wavesOnScreen; }
  // Free lane of the next row to spawn.
  int GetCurrentPathIndex() const { return currentPathIndex; }
  SceneObject* GetMovingRoad(int index) const;
  // The end slope and the two moving pieces: every road object that takes the road material.
  const std::vector<SceneObject*>& GetRoads() const { return roads; }
  float GetRoadZLength() const { return roadZLength; }
  SceneObject* GetObjectParent() const { return objectParent; }
  // The pool of a kind of road object (its row in track/RoadObjectKind.h); made when the track wakes.
  SceneObjectPool& GetPool(ObjectCollisionHandler::Type type) const;
  SceneObjectPool& GetObstaclePool() const { return *obstaclePool; }
  SceneObjectPool& GetPointPool() const { return *pointPool; }
  SceneObjectPool& GetCoinPool() const { return *coinPool; }

  // Moves the road and the rows by the distance of this frame (the frame tick calls it).
  void MovementStep(float deltaTime);
  // Gives the obstacles a new random glow colour.
  void SetRandomObstacleColor();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The table of kinds names the pools.
  friend class RoadObjectKind;

  // Makes every clone a run can need at once before the first row.
  void WarmPools();
  void BuildRoad();
  void MoveRoads(float distance);
  void RecycleRoad(int index);
  // One pass of at most MAX_PASS_DISTANCE: road, slots, car test, removal and replacement.
  void MovePass(float distance);
  void CheckCollisions(Wave& wave);
  void OnRemoveWave();
  void InitNewWave(int row);
  void SpawnObjectRow(SceneObjectPool& pool, int row);
  bool ShouldSpawnObject(int rowIndex, int columnIndex) const;
  void SpawnObject(SceneObjectPool& pool, int rowIndex, int columnIndex);
  void SpawnPickupInRow(int rowIndex, const PickupObject& pickup);
  void IncrementWaveIndex();
  void SetStartSpeed();
  void IncreaseSpeedForCheckpoint();
  float GetOwnCarRaceSpeed() const;
  int GetCarLane() const;
  int GetRaceFinishScore() const;
  TrackRunRules& RequireCheckpointHandler() const;

  std::unique_ptr<SceneObjectPool> obstaclePool;
  std::unique_ptr<SceneObjectPool> pointPool;
  std::unique_ptr<SceneObjectPool> coinPool;
  SceneObject* objectParent = nullptr;
  int wavesOnScreen = 0;
  int currentPathIndex = 0;
  std::vector<PickupObject> pickups;
  // The slots; waveStorage owns the waves, waves orders them (slot 0 nearest the car).
  std::vector<std::unique_ptr<Wave>> waveStorage;
  std::array<Wave*, ROAD_ROWS> waves{};
  float initialFreeRows = 0.0f;
  std::array<SceneObject*, 2> movingRoads{};
  std::vector<SceneObject*> roads;
  float roadZLength = 0.0f;
  float distanceTravelled = 0.0f;
};
