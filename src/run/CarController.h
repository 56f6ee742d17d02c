#pragma once
// The player's car: the lane it is in, the keys and taps that move it one lane at a time, where
// the main camera stands (or that it follows the car sideways), the highlight marker of track
// races, the direction arrows, the lane-change sound and three hidden cheat sequences.
// The car never moves along the road; the track tests each passing row against currentCarOffset.

#include <array>
#include <deque>
#include <memory>

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "run/Car.h"

class ObjectSpawner;
class SceneObject;

// The scene settings of the player's car.
struct CarControllerSettings {
  Ref<ObjectSpawner> objectSpawner;
  Ref<AudioSource> moveSound;
  Ref<SceneObject> highlightQuad;
  Ref<Transform> arrowLeft;
  Ref<Transform> arrowRight;
  Ref<Transform> effectsHolder;
};

class CarController final : public ComponentOf<CarController>, public CarControllerSettings {
 public:
  static CarController* INSTANCE;

  // Lane steps of the cheats, after reversed steering: -1 one lane left, +1 one lane right.
  static constexpr std::array<int, 10> AUTO_MOVE_CHEAT{-1, 1, -1, 1, -1, -1, 1, -1, -1, 1};
  static constexpr std::array<int, 7> CONSTANT_SPEED_CHEAT{-1, -1, 1, -1, -1, 1, -1};
  static constexpr std::array<int, 7> LIVES_CHEAT{1, -1, 1, -1, 1, -1, -1};
  // The speed the constant-speed cheat holds, units per second.
  static constexpr float CHEAT_CONSTANT_SPEED = 40.0f;
  // The camera looks down the road from behind the car at this pitch, degrees.
  static constexpr float CAMERA_PITCH = 30.0f;
  // Where the camera stands when it does not follow the car, for the current lane count.
  static Vec3 GetFixedCameraPosition(bool landscape);

  using Settings = CarControllerSettings;

  // The lane count is read here, so the world of the run must be chosen before the scene loads.
  CarController();
  ~CarController() override;

  // When false the frame reads no keyboard or touch input (the revive screen).
  bool InputEnabled = true;

  // One lane step to the player's left or right (swapped on reversed tracks).
  void MoveLeft();
  void MoveRight();
  // Current lane; 0 is the leftmost.
  int GetCurrentCarOffset() const { return currentCarOffset; }
  Car* GetCar() const { return car.get(); }
  bool IsAutoMoveCheatEnabled() const { return autoMoveCheatEnabled; }
  bool CanDoCheat() const { return canDoCheat; }

  int currentCarOffset;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ReadKeyboard();
  void ReadTouch();
  void FollowWithCamera();
  // Places the main camera for the lane count and the device orientation (unless it follows).
  void PlaceCamera();
  // Widens the camera's view on a narrow screen until every lane shows at the car.
  void FitCameraToScreen();
  // deltaOffset -1 or +1; ignored while the track is held or the pause screen is open.
  void MoveCar(int deltaOffset);
  void CheckCheats(int step);
  // The car's local x becomes the centre of its lane.
  void PutCarOnLane();
  ObjectSpawner* GetSpawner() const;

  Ref<Animator> animator;
  std::unique_ptr<Car> car;
  bool horizontalAxisIsPressed = false;
  int dontCheckTouchFingerId = -1;
  float lastXPos = 0.0f;
  int fittedWidth = 0;
  int fittedHeight = 0;
  bool canDoCheat = true;
  bool autoMoveCheatEnabled = false;
  std::deque<int> autoMoveCheat;
  std::deque<int> constantSpeedCheat;
  std::deque<int> livesCheat;
};
