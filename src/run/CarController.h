#pragma once
// The player's car: the lane it is in and the lane steps that move it one lane at a time. The
// car never moves along the road; the track tests each passing row against currentCarOffset.
// One per run scene.

#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Object.h"

class ObjectSpawner;

class CarController final : public ComponentOf<CarController> {
 public:
  static CarController* INSTANCE;

  // The lane count is read here, so the world of the run must be chosen before the scene loads.
  CarController();
  CarController(const CarController& original);

  // Scene settings.
  Ref<ObjectSpawner> objectSpawner;
  Ref<AudioSource> moveSound;

  // One lane step to the player's left or right (swapped on reversed tracks).
  void MoveLeft();
  void MoveRight();
  // Current lane; 0 is the leftmost.
  int GetCurrentCarOffset() const { return currentCarOffset; }

  int currentCarOffset;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // deltaOffset -1 or +1; ignored while the track is held or the pause screen is open.
  void MoveCar(int deltaOffset);
  // The car's local x becomes the centre of its lane.
  void PutCarOnLane();
  ObjectSpawner* GetSpawner() const;
};
