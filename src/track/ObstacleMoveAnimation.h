#pragma once
// The sliding obstacle: on tracks with moving obstacles, the chosen obstacle of a row hops one
// lane sideways into the row's free lane, and the free path swaps to the lane it left; then it
// rests and hops back, for as long as its row lives. A cycle lasts DURATION / speed seconds:
// rest, rise, slide, land. Sits on the root of the obstacle template.

#include "platform/Component.h"

class RoadObject;

class ObstacleMoveAnimation final : public ComponentOf<ObstacleMoveAnimation> {
 public:
  // Length of one cycle in road units: a cycle lasts DURATION / speed seconds.
  static constexpr float DURATION = 79.1f;
  // Shares of the cycle: resting at the start, going up, sliding, and going down again.
  static constexpr float IDLE_PERCENTAGE = 0.7f;
  static constexpr float UP_DOWN_PERCENTAGE = 0.1f;
  // What is left of the cycle (1 - 0.7 - 0.1 - 0.1), as the game's timeline has always rounded it.
  static constexpr float MOVE_PERCENTAGE = 0.100000024f;
  // Height of the lift above the resting height, and width of the slide (one lane).
  static constexpr float Y_DIST_HIGH = 1.2f;
  static constexpr float X_DIST = 2.0f;

  enum Stage : int { IDLE = 0, GOING_UP = 1, SIDE_MOVING = 2, GOING_DOWN = 3 };

  // A clone starts at rest, bound to no road object.
  using Settings = NoSceneSettings;

  ObstacleMoveAnimation() = default;

  // Binds the obstacle's road object (every obstacle, when it is spawned): stops any cycle and
  // records the spawn position.
  void Init(RoadObject* roadObject);
  // Starts the cycles of the chosen obstacle; the first slide goes towards the free lane.
  void InitAnimation();
  // The obstacle stands in the left one of its two lanes.
  bool IsCurrentlyLeft() const;
  // Starts a cycle sliding left (towards lower lanes) or right, timed by the current speed.
  void PlayAnimation(bool left);

  // Hooks for events of an animation clip.
  void OnObstacleEndsMoveUp();
  void OnObstacleStartsMoveDownLeft() { OnObstacleStartsMoveDown(true); }
  void OnObstacleStartsMoveDownRight() { OnObstacleStartsMoveDown(false); }
  void OnLeftAnimationEnd() { PlayAnimation(false); }
  void OnRightAnimationEnd() { PlayAnimation(true); }

  RoadObject* GetRoadObject() const { return roadObject; }
  bool IsAnimating() const { return isAnimating; }
  bool IsAnimatingLeft() const { return animatingLeft; }
  bool StartedOnLeft() const { return startedOnLeft; }
  float GetAnimationProgress() const { return animationProgress; }
  float GetDuration() const { return duration; }
  Stage GetPreviousStage() const { return previousStage; }
  float GetStartX() const { return startX; }
  float GetStartY() const { return startY; }

 protected:
  // While a cycle runs: rest, rise, slide (in the air: it cannot be hit), land, then the next
  // cycle the other way. It runs on frame time, so the countdown does not stop it; a paused
  // game does.
  void Update() override;

 private:
  // The stage reached at time t of the cycle, never jumping from resting or rising straight to
  // landing (a long frame ends in the slide first).
  Stage StageAt(float t) const;
  // The landing: the obstacle stands in its destination lane again and the row's free path
  // becomes the other of its two lanes.
  void OnObstacleStartsMoveDown(bool left);
  int LeftLane() const;
  int RightLane() const;

  RoadObject* roadObject = nullptr;
  bool isAnimating = false;
  bool animatingLeft = false;
  float animationProgress = 0.0f;
  Stage previousStage = IDLE;
  float startX = 0.0f;
  float startY = 0.0f;
  bool startedOnLeft = false;
  float duration = 0.0f;
};
