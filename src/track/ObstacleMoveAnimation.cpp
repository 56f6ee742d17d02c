/*
 * Runs the hop of a sliding obstacle as a timed cycle written straight into the local position.
 * Init records the resting x and y, InitAnimation picks the first direction from the road object's
 * two lanes, and Update then adds up frame time, asks StageAt for the stage and places the
 * obstacle. Entering the slide or the descent also reports the lane change through
 * RoadObject::MoveObject, so the row's free path follows the motion.
 */
#include "track/ObstacleMoveAnimation.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Time.h"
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
  // Needs canMoveToColumnIndex to be set already. With spawn lane 1 and target lane 2, LeftLane is
  // 1, so the obstacle starts on the left and slides right first.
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
  // Fixed for the whole cycle: a speed change counts only from the next one. At speed 10 a cycle
  // takes 7.91 seconds.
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

namespace {

// The clamp keeps a late frame from carrying the obstacle past the end of its stage.
float Lerp01(float from, float to, float fraction) { return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f); }

}  // namespace

ObstacleMoveAnimation::Stage ObstacleMoveAnimation::StageAt(float t) const {
  const float a = IDLE_PERCENTAGE * duration;
  const float b = UP_DOWN_PERCENTAGE * duration;
  const float c = a + b;
  const float d = MOVE_PERCENTAGE * duration + c;
  // With a duration of 10 the slide starts at about 8 and the descent at about 9. A frame that
  // jumps from rest to 9.5 still gets SIDE_MOVING, and the next one GOING_DOWN, so neither lane
  // change is skipped.
  if (previousStage == GOING_DOWN || previousStage == SIDE_MOVING) {
    if (t >= d) return GOING_DOWN;
    if (t >= c) return SIDE_MOVING;
    if (t >= a) return GOING_UP;
    return IDLE;
  }
  if (t >= c) return SIDE_MOVING;
  if (t >= a) return GOING_UP;
  return IDLE;
}

void ObstacleMoveAnimation::Update() {
  if (!isAnimating || !roadObject) return;
  animationProgress += Time::DeltaTime();
  const float t = animationProgress;
  // Requiring GOING_DOWN ensures the landing lane was recorded before the cycle restarts, even
  // when one frame passes the end.
  if (previousStage == GOING_DOWN && t >= duration) {
    // The cycle is over: the obstacle stays where it landed and the next one goes back.
    PlayAnimation(!animatingLeft);
    return;
  }
  const float a = IDLE_PERCENTAGE * duration;
  const float b = UP_DOWN_PERCENTAGE * duration;
  const float c = a + b;
  const float m = MOVE_PERCENTAGE * duration;
  const float d = m + c;
  const Stage stage = StageAt(t);

  // A slide away from the spawn lane starts at the spawn x; a slide back starts one lane over.
  const float fromX = startedOnLeft != animatingLeft ? startX : (animatingLeft ? startX + X_DIST : startX - X_DIST);
  // Spawned on the left at x = 1, the first slide goes from 1 to 3 and the next from 3 back to 1.
  const float toX = animatingLeft ? fromX - X_DIST : fromX + X_DIST;
  const float upY = startY + Y_DIST_HIGH;
  float x = fromX;
  float y = startY;
  switch (stage) {
    case IDLE:
      break;
    case GOING_UP:
      y = Lerp01(startY, upY, (t - a) / b);
      break;
    case SIDE_MOVING:
      if (previousStage != SIDE_MOVING) OnObstacleEndsMoveUp();
      x = Lerp01(fromX, toX, (t - c) / m);
      y = upY;
      break;
    case GOING_DOWN:
      // The lane is taken at the start of the descent, while the obstacle is still at full height.
      if (previousStage != GOING_DOWN) OnObstacleStartsMoveDown(animatingLeft);
      x = toX;
      y = Lerp01(upY, startY, (t - d) / b);
      break;
  }
  // The current z is kept, since this cycle controls only x and y.
  const float z = GetTransform().GetLocalPosition().z;
  GetTransform().SetLocalPosition({x, y, z});
  previousStage = stage;
}
