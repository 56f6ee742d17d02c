#include "track/ObstacleMoveAnimation.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Transform.h"
#include "track/ObjectSpawner.h"
#include "track/RoadObject.h"
#include "track/Wave.h"

void ObstacleMoveAnimation::Init(RoadObject* newRoadObject) {
  roadObject = newRoadObject;
  isAnimating = false;
  const Vec3 position = GetTransform().GetLocalPosition();
  startX = position.x;
  startY = position.y;
}

void ObstacleMoveAnimation::InitAnimation() {
  startedOnLeft = IsCurrentlyLeft();
  PlayAnimation(!startedOnLeft);
}

int ObstacleMoveAnimation::LeftLane() const {
  if (!roadObject) throw std::logic_error("ObstacleMoveAnimation: used before Init bound a road object");
  return std::min(roadObject->originalColumnIndex, roadObject->canMoveToColumnIndex);
}

int ObstacleMoveAnimation::RightLane() const {
  if (!roadObject) throw std::logic_error("ObstacleMoveAnimation: used before Init bound a road object");
  return std::max(roadObject->originalColumnIndex, roadObject->canMoveToColumnIndex);
}

bool ObstacleMoveAnimation::IsCurrentlyLeft() const { return roadObject && roadObject->GetCurrentColumnIndex() == LeftLane(); }

void ObstacleMoveAnimation::PlayAnimation(bool left) {
  const ObjectSpawner* spawner = ObjectSpawner::Get();
  if (!spawner) throw std::logic_error("ObstacleMoveAnimation: a cycle needs the track's speed (no ObjectSpawner)");
  animationProgress = 0.0f;
  previousStage = IDLE;
  isAnimating = true;
  animatingLeft = left;
  duration = DURATION / spawner->moveSpeed;
}

void ObstacleMoveAnimation::OnObstacleEndsMoveUp() {
  if (roadObject) roadObject->MoveObject(-1);
}

void ObstacleMoveAnimation::OnObstacleStartsMoveDown(bool left) {
  if (!roadObject) return;
  const int destination = left ? LeftLane() : RightLane();
  roadObject->MoveObject(destination);
}
