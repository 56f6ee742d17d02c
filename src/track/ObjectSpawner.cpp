#include "track/ObjectSpawner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/Global.h"
#include "content/World.h"
#include "content/WorldDifficulty.h"
#include "content/WorldSettings.h"
#include "helpers/SceneInstance.h"
#include "helpers/SceneObjectPool.h"
#include "helpers/TransformWrapper.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "track/RoadObject.h"
#include "track/RoadObjectKind.h"
#include "track/TrackRace.h"
#include "track/TrackRunRules.h"
#include "track/Wave.h"

ObjectSpawner* ObjectSpawner::INSTANCE = nullptr;

const std::array<Color, 6> ObjectSpawner::colors = {
    Color(0, 1, 1, 1),                               // cyan
    Color(0, 1, 0, 1),                               // green
    Color(1, 0, 1, 1),                               // magenta
    Color(1, 0, 0, 1),                               // red
    Color(1, 1, 1, 1),                               // white
    Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1)};   // yellow

namespace {
constexpr float ROW_Z_SCALE = 1.0f;
constexpr float HEIGHT_SCALE = 1.0f;
// Height of a road object above the road.
constexpr float OBJECT_Y = 0.5f;
// The race speed is this much above the fastest opponent.
constexpr float OWN_CAR_RACE_SPEED_BONUS = 4.0f;
constexpr int OBSTACLE_CHANCE_DRAWS = 4;  // an obstacle unless the draw in [0, 4) is 0
constexpr int COLOR_CHANGE_DRAWS = 3;     // a new colour at a checkpoint when the draw in [0, 3) is 0
const char* const ROAD_PARENT_NAME = "_Road";
const char* const OBJECT_PARENT_NAME = "_Objects";

SceneObject& RequireFound(const char* name) {
  SceneObject* found = SceneObject::Find(name);
  if (!found) throw std::logic_error(std::string("ObjectSpawner: the run scene has no object named ") + name);
  return *found;
}

SceneObject& RequireSetting(const Ref<SceneObject>& setting, const char* name) {
  SceneObject* object = setting.Get();
  if (!object) throw std::logic_error(std::string("ObjectSpawner: the scene setting ") + name + " is not set");
  return *object;
}
}  // namespace

ObjectSpawner::ObjectSpawner() : currentPathIndex(WorldSettings::GetLanes() / 2) {
  pickups.reserve(SpeedSchedule::SCORE_PER_CHECKPOINT);
}

ObjectSpawner::~ObjectSpawner() = default;

void ObjectSpawner::Awake() {
  SceneInstance<ObjectSpawner>::Publish(this);
  for (const RoadObjectKind& kind : RoadObjectKind::All()) {
    SceneObject& objectTemplate = RequireSetting(this->*kind.templateSetting, kind.templateSettingName);
    this->*kind.pool = std::make_unique<SceneObjectPool>(objectTemplate, &RoadObject::CacheComponents);
  }
  objectParent = &RequireFound(OBJECT_PARENT_NAME);
  WarmPools();
  // A row holds at most one object per lane: obstacles beside the free lane and a pickup in it.
  const int maxObjectsPerRow = WorldSettings::GetLanes() + 1;
  waveStorage.clear();
  for (int slot = 0; slot < ROAD_ROWS; ++slot) {
    waveStorage.push_back(std::make_unique<Wave>(maxObjectsPerRow));
    waves[slot] = waveStorage.back().get();
  }
  if (!Global::endlessGame) livesToSpawnPerCheckpoint = 0;
  BuildRoad();
  SetRandomObstacleColor();
  // The speed is set before the first rows: a sliding obstacle chosen among them times its
  // cycle by the speed, which would otherwise still be 0 and leave it standing for ever.
  SetStartSpeed();
  initialFreeRows = ROWS_WITHOUT_WAVE;
  SpawnWaves(ROAD_ROWS);
  initialFreeRows = 0.0f;
}

void ObjectSpawner::WarmPools() {
  // Every clone a run can need at once is made up front, so that a new row never waits for a
  // new clone: a row holds at most lanes - 1 obstacles and one pickup.
  const int lanes = WorldSettings::GetLanes();
  for (const RoadObjectKind& kind : RoadObjectKind::All()) {
    (this->*kind.pool)->Warm(ROAD_ROWS * kind.MostPerRow(lanes), &objectParent->GetTransform());
  }
}

SceneObjectPool& ObjectSpawner::GetPool(ObjectCollisionHandler::Type type) const {
  const std::unique_ptr<SceneObjectPool>& pool = this->*RoadObjectKind::Of(type).pool;
  if (!pool) throw std::logic_error("ObjectSpawner: the pools of road objects are made when the track wakes");
  return *pool;
}

void ObjectSpawner::OnDestroy() {
  SceneInstance<ObjectSpawner>::Withdraw(this);
}

void ObjectSpawner::Update() {
  if (gamePaused) return;
  MovementStep(Time::DeltaTime());
  // The opponents move after the rows, so the place at the finish is the one of the frame before.
  if (TrackRunRules* rules = checkpointHandler.Get()) rules->OnTrackMoved(distanceTravelled);
}

// ---- Road --------------------------------------------------------------------------------

void ObjectSpawner::BuildRoad() {
  SceneObject& roadParent = RequireFound(ROAD_PARENT_NAME);
  SceneObject& pieceTemplate = RequireSetting(roadTemplate, "roadTemplate");
  roads.clear();
  if (SceneObject* slope = roadEndSlope.Get()) roads.push_back(slope);
  for (int i = 0; i < 2; ++i) {
    SceneObject& piece = SceneObject::Instantiate(pieceTemplate);
    piece.SetName("MovingRoad_" + std::to_string(i));
    movingRoads[i] = &piece;
    piece.GetTransform().SetParent(&roadParent.GetTransform(), false);
    roads.push_back(&piece);
  }

  // The road is authored for ROAD_DEFAULT_LANES lanes and stretched across for other counts.
  const int lanes = WorldSettings::GetLanes();
  const float widthFactor = static_cast<float>(lanes) / static_cast<float>(WorldSettings::ROAD_DEFAULT_LANES);
  Transform& parentTransform = roadParent.GetTransform();
  Vec3 scale = parentTransform.GetLocalScale();
  scale.x *= widthFactor;
  parentTransform.SetLocalScale(scale);
  roadXOffset = widthFactor * -static_cast<float>(WorldSettings::ROAD_DEFAULT_LANES);
  Vec3 parentPosition = parentTransform.GetLocalPosition();
  parentPosition.x *= widthFactor;
  parentTransform.SetLocalPosition(parentPosition);

  const MeshRenderer* pieceRenderer = movingRoads[0]->GetComponentInChildren<MeshRenderer>();
  if (!pieceRenderer) throw std::logic_error("ObjectSpawner: the road piece template has no MeshRenderer");
  roadZLength = pieceRenderer->GetBounds().Size().z + extraRoadZLength;
  RecycleRoad(1);

  if (!roadMaterials.empty()) {
    const std::shared_ptr<Material>& material = roadMaterials[Random::Range(0, static_cast<int>(roadMaterials.size()))];
    // The lane lines follow the lane count of this run.
    if (material) material->SetFloat("_Lanes", static_cast<float>(lanes));
    for (SceneObject* road : roads) {
      if (MeshRenderer* renderer = road->GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(material);
    }
  }
}

SceneObject* ObjectSpawner::GetMovingRoad(int index) const {
  if (index < 0 || index > 1) throw std::logic_error("ObjectSpawner: there are two moving road pieces, not " + std::to_string(index + 1));
  return movingRoads[index];
}

void ObjectSpawner::RecycleRoad(int index) {
  Transform& piece = movingRoads[index]->GetTransform();
  const Transform& other = movingRoads[1 - index]->GetTransform();
  Vec3 position = piece.GetLocalPosition();
  position.z = other.GetLocalPosition().z + roadZLength;
  piece.SetLocalPosition(position);
}

void ObjectSpawner::MoveRoads(float distance) {
  for (SceneObject* piece : movingRoads) {
    Vec3 position = piece->GetTransform().GetLocalPosition();
    position.z -= distance;
    piece->GetTransform().SetLocalPosition(position);
  }
  // A piece is recycled once it is wholly behind the camera.
  const float recycleZ = (roadZLength + extraRoadZLength) * -0.5f - SPACE_BETWEEN_ROWS - 0.5f;
  for (int i = 0; i < 2; ++i) {
    if (movingRoads[i]->GetTransform().GetLocalPosition().z < recycleZ) RecycleRoad(i);
  }
}

void ObjectSpawner::SetRandomObstacleColor() {
  const Color color = colors[Random::Range(0, static_cast<int>(colors.size()))];
  const MeshRenderer* renderer = RequireSetting(obstacleTemplate, "obstacleTemplate").GetComponentInChildren<MeshRenderer>(true);
  if (!renderer) throw std::logic_error("ObjectSpawner: the obstacle template has no MeshRenderer");
  // The material is shared: every obstacle on the road and every later clone turns this colour.
  if (const std::shared_ptr<Material> material = renderer->GetSharedMaterial()) {
    material->SetColor("_GlowColor", color);
    material->SetColor("_GlowTexColor", color);
  }
}

// ---- Geometry ----------------------------------------------------------------------------

float ObjectSpawner::GetOffset(int offsetIndex, Axis axisToUse) const {
  switch (axisToUse) {
    case X_AXIS:
      return roadXOffset + static_cast<float>(offsetIndex) * LANE_WIDTH + LANE_WIDTH * 0.5f;
    case Y_AXIS:
      return static_cast<float>(offsetIndex) * HEIGHT_SCALE + HEIGHT_SCALE * 0.5f;
    case Z_AXIS:
      if (offsetIndex == 0) return initialFreeRows * SPACE_BETWEEN_ROWS + SPACE_BETWEEN_ROWS + ROW_Z_SCALE * 0.5f;
      return GetWave(offsetIndex - 1).GetWaveZPosition() + SPACE_BETWEEN_ROWS;
  }
  throw std::logic_error("ObjectSpawner: unknown axis " + std::to_string(static_cast<int>(axisToUse)));
}

Wave& ObjectSpawner::GetWave(int slot) const {
  if (slot < 0 || slot >= ROAD_ROWS || !waves[slot]) {
    throw std::logic_error("ObjectSpawner: no wave slot " + std::to_string(slot));
  }
  return *waves[slot];
}

// ---- Spawning ----------------------------------------------------------------------------

TrackRunRules& ObjectSpawner::RequireCheckpointHandler() const {
  TrackRunRules* handler = checkpointHandler.Get();
  if (!handler) throw std::logic_error("ObjectSpawner: the scene setting checkpointHandler is not set");
  return *handler;
}

void ObjectSpawner::SpawnWaves(int wavesToSpawn) {
  for (int i = 0; i < wavesToSpawn; ++i) {
    const int row = wavesOnScreen;
    if (row >= ROAD_ROWS) throw std::logic_error("ObjectSpawner: every wave slot is live, no room for another row");
    InitNewWave(row);
    SpawnObjectRow(*obstaclePool, row);
    // Negative while fewer than ROAD_ROWS rows were spawned: those rows match no plan entry.
    const int pickupSlot = (RequireCheckpointHandler().GetWaveIndex() - ROAD_ROWS) % SpeedSchedule::SCORE_PER_CHECKPOINT;
    if (const PickupObject* pickup = GetPickup(pickupSlot)) SpawnPickupInRow(row, *pickup);
    waves[row]->SetWaveZPosition(GetOffset(row, Z_AXIS));
    IncrementWaveIndex();
    ++wavesOnScreen;
  }
}

void ObjectSpawner::InitNewWave(int row) {
  waves[row]->InitWave(RequireCheckpointHandler().GetWaveIndex(), currentPathIndex, row > 0 ? waves[row - 1] : nullptr);
}

void ObjectSpawner::SpawnObjectRow(SceneObjectPool& pool, int row) {
  const int lanes = WorldSettings::GetLanes();
  for (int column = 0; column < lanes; ++column) {
    if (ShouldSpawnObject(row, column)) SpawnObject(pool, row, column);
  }
}

bool ObjectSpawner::ShouldSpawnObject(int /*rowIndex*/, int columnIndex) const {
  if (columnIndex == currentPathIndex) return false;
  if (WorldSettings::OnlyFreePathIndexHasNoObstacles()) return true;
  return Random::Range(0, OBSTACLE_CHANCE_DRAWS) != 0;
}

void ObjectSpawner::SpawnObject(SceneObjectPool& pool, int rowIndex, int columnIndex) {
  std::shared_ptr<TransformWrapper> wrapper = pool.AcquireSceneObject();
  Transform& transform = wrapper->GetTransform();
  for (Transform* child : transform.GetChildren()) child->SetLocalPosition(Vec3(0.0f));
  transform.SetParent(&objectParent->GetTransform(), false);
  transform.SetLocalPosition(Vec3(GetOffset(columnIndex, X_AXIS), OBJECT_Y, GetOffset(rowIndex, Z_AXIS)));
  waves[rowIndex]->AddWaveObject(std::move(wrapper), columnIndex);
}

void ObjectSpawner::SpawnPickupInRow(int rowIndex, const PickupObject& pickup) {
  // currentPathIndex is still the free lane of the row being spawned.
  SpawnObject(GetPool(pickup.GetType()), rowIndex, currentPathIndex);
}

void ObjectSpawner::IncrementWaveIndex() {
  RequireCheckpointHandler().IncrementWaveIndex();
  const int lanes = WorldSettings::GetLanes();
  const int path = currentPathIndex;
  if (WorldSettings::ChangePathIndexEveryWave()) {
    if (path == 0) {
      currentPathIndex = 1;
    } else if (path == lanes - 1) {
      currentPathIndex = path - 1;
    } else {
      currentPathIndex = Random::Range(0, 2) == 0 ? path + 1 : path - 1;
    }
  } else {
    currentPathIndex = std::clamp(path + Random::Range(-1, 2), 0, lanes - 1);
  }
}

const ObjectSpawner::PickupObject* ObjectSpawner::GetPickup(int waveIndex) const {
  for (const PickupObject& pickup : pickups) {
    if (pickup.waveIndex == waveIndex) return &pickup;
  }
  return nullptr;
}

void ObjectSpawner::SpawnPickupsForCheckpoint(int coinPickupsToSpawnThisCheckpoint) {
  pickups.clear();
  const int total = livesToSpawnPerCheckpoint + coinPickupsToSpawnThisCheckpoint;
  int livesPlaced = 0;
  for (int i = 0; i < total; ++i) {
    const int drawn = Random::Range(0, SpeedSchedule::SCORE_PER_CHECKPOINT);
    int slot = drawn;
    if (PickupsContains(drawn)) {
      int freeSlot = -1;
      for (int up = drawn; up < SpeedSchedule::SCORE_PER_CHECKPOINT && freeSlot < 0; ++up) {
        if (!PickupsContains(up)) freeSlot = up;
      }
      for (int down = drawn; down >= 0 && freeSlot < 0; --down) {
        if (!PickupsContains(down)) freeSlot = down;
      }
      // With every slot taken the drawn one is shared, and only its first entry is ever used.
      if (freeSlot >= 0) slot = freeSlot;
    }
    const bool isLife = livesPlaced < livesToSpawnPerCheckpoint;
    if (isLife) ++livesPlaced;
    pickups.push_back(PickupObject{slot, isLife});
  }
}

// ---- Speed -------------------------------------------------------------------------------

void ObjectSpawner::SetStartSpeed() {
  moveSpeed = Global::endlessGame ? static_cast<float>(GetEndlessStartSpeed(Global::world)) : GetOwnCarRaceSpeed();
}

float ObjectSpawner::GetOwnCarRaceSpeed() const {
  const TrackRace* prizes = TrackRace::Get();
  if (!prizes) throw std::logic_error("ObjectSpawner: a track run needs the PrizeManager of the menu scene");
  return prizes->GetFastestOpponentSpeedForRaceRewards() + OWN_CAR_RACE_SPEED_BONUS;
}

void ObjectSpawner::GoToNextCheckpoint(int coinPickupsToSpawnThisCheckpoint) {
  IncreaseSpeedForCheckpoint();
  SpawnPickupsForCheckpoint(coinPickupsToSpawnThisCheckpoint);
}

void ObjectSpawner::IncreaseSpeedForCheckpoint() {
  const int delta = GetSpeedDeltaForCheckpoint(moveSpeed, RequireCheckpointHandler().GetCheckpointIndex());
  if (Global::endlessGame && constantMoveSpeed == -1.0f) moveSpeed += static_cast<float>(delta);
  if (delta != 0 && Random::Range(0, COLOR_CHANGE_DRAWS) == 0) SetRandomObstacleColor();
}

void ObjectSpawner::DecreaseSpeedOnHit() { moveSpeed = std::max(1.0f, moveSpeed + moveSpeed * -0.5f); }

// ---- Movement ----------------------------------------------------------------------------

void ObjectSpawner::MovementStep(float deltaTime) {
  // The speed is read once: changes made during the step take effect next frame.
  const float distance = moveSpeed * deltaTime;
  distanceTravelled += distance;
  // A long frame is carried in equal passes of at most MAX_PASS_DISTANCE, so that at most one
  // row leaves the road per pass: that row is always slot 0, tested before it is removed.
  const int passes = distance > MAX_PASS_DISTANCE ? static_cast<int>(std::ceil(distance / MAX_PASS_DISTANCE)) : 1;
  const float passDistance = distance / static_cast<float>(passes);
  for (int pass = 0; pass < passes; ++pass) MovePass(passDistance);
}

void ObjectSpawner::MovePass(float distance) {
  MoveRoads(distance);
  for (Wave* wave : waves) wave->SetWaveZPosition(wave->GetWaveZPosition() - distance);
  // Removing a row rotates the slots in place; the walk still goes on with the next index, so
  // the row that moved into this index waits for the next pass.
  for (int i = 0; i < ROAD_ROWS; ++i) {
    Wave& wave = *waves[i];
    // Only the first wavesOnScreen slots hold rows (none when the track never started).
    if (i >= wavesOnScreen || wave.IsMarkedAsDestroyed()) continue;
    CheckCollisions(wave);
    if (wave.GetWaveZPosition() < LOWER_Z_BORDER) {
      wave.DestroyWaveObjects();
      OnRemoveWave();
      if (Global::endlessGame || RequireCheckpointHandler().GetWaveIndex() < GetRaceFinishScore()) SpawnWaves(1);
    }
  }
}

int ObjectSpawner::GetRaceFinishScore() const {
  const TrackRace* prizes = TrackRace::Get();
  if (!prizes) throw std::logic_error("ObjectSpawner: a track run needs the PrizeManager of the menu scene");
  return prizes->GetRaceFinishScore();
}

int ObjectSpawner::GetCarLane() const { return RequireCheckpointHandler().GetCarLane(); }

void ObjectSpawner::CheckCollisions(Wave& wave) {
  if (wave.GetWaveZPosition() < CAR_Z_POS) wave.OnCarPassesWave(GetCarLane());
}

void ObjectSpawner::OnRemoveWave() {
  RequireCheckpointHandler().IncrementScore();
  if (!Global::endlessGame) {
    // Each passed row pulls the speed back towards the race speed, never above it.
    const float raceSpeed = GetOwnCarRaceSpeed();
    moveSpeed = std::min(raceSpeed, moveSpeed + raceSpeed / moveSpeed);
  }
  --wavesOnScreen;
  Wave* retired = waves[0];
  retired->MarkAsDestroyed();
  std::rotate(waves.begin(), waves.begin() + 1, waves.end());
  waves[ROAD_ROWS - 1] = retired;
}

// ---- Queries -----------------------------------------------------------------------------

Wave* ObjectSpawner::GetClosestNextWave(float zPos) const {
  for (Wave* wave : waves) {
    if (wave->GetWaveZPosition() > zPos) return wave;
  }
  return nullptr;
}

int ObjectSpawner::GetNextClosestPathIndex(float zPos, int defaultValue) const {
  const Wave* wave = GetClosestNextWave(zPos);
  return wave ? wave->currentFreePathIndex : defaultValue;
}
