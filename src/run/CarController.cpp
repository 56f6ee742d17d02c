#include "run/CarController.h"

#include <algorithm>

#include "platform/Transform.h"
#include "run/CheckpointHandler.h"
#include "track/ObjectSpawner.h"
#include "track/WorldSettings.h"

CarController* CarController::INSTANCE = nullptr;

CarController::CarController() : currentCarOffset(WorldSettings::GetLanes() / 2) {}

CarController::CarController(const CarController& original)
    : ComponentOf(original),
      objectSpawner(original.objectSpawner),
      moveSound(original.moveSound),
      currentCarOffset(WorldSettings::GetLanes() / 2) {}

void CarController::Start() {
  INSTANCE = this;
  PutCarOnLane();
}

void CarController::OnDestroy() {
  if (INSTANCE == this) INSTANCE = nullptr;
}

ObjectSpawner* CarController::GetSpawner() const {
  if (ObjectSpawner* spawner = objectSpawner.Get()) return spawner;
  return ObjectSpawner::Get();
}

void CarController::MoveLeft() { MoveCar(WorldSettings::ReversedDriving() ? 1 : -1); }

void CarController::MoveRight() { MoveCar(WorldSettings::ReversedDriving() ? -1 : 1); }

void CarController::MoveCar(int deltaOffset) {
  const ObjectSpawner* spawner = GetSpawner();
  if (spawner && spawner->gamePaused) return;
  if (CheckpointHandler::INSTANCE && CheckpointHandler::INSTANCE->PauseScreenIsVisible()) return;
  const int oldOffset = currentCarOffset;
  currentCarOffset = std::clamp(currentCarOffset + deltaOffset, 0, WorldSettings::GetLanes() - 1);
  PutCarOnLane();
  if (currentCarOffset != oldOffset) {
    if (AudioSource* sound = moveSound.Get()) {
      sound->Stop();
      sound->Play();
    }
  }
}

void CarController::PutCarOnLane() {
  const ObjectSpawner* spawner = GetSpawner();
  if (!spawner) return;
  Vec3 position = GetTransform().GetLocalPosition();
  position.x = spawner->GetOffset(currentCarOffset, ObjectSpawner::X_AXIS);
  GetTransform().SetLocalPosition(position);
}
