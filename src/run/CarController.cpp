/*
 * Steers the player's car in whole lanes and keeps the camera on the road. Keyboard, touch and
 * replayed steps all end in MoveCar, which changes the lane index, places the car from it and
 * reports the step to the recorder. The index is the real position and the x coordinate only
 * follows from it. The camera either follows that x every frame or stands fixed and is fitted
 * again when the orientation or the screen size changes.
 */
#include "run/CarController.h"

#include <algorithm>

#include "content/AnimationAbility.h"
#include "content/CameraEffectAbility.h"
#include "content/CarData.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/ParticleEffectAbility.h"
#include "content/WorldSettings.h"
#include "helpers/SceneExtensions.h"
#include "helpers/SceneInstance.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "run/CheckpointHandler.h"
#include "run/DeviceOrientationManager.h"
#include "run/InputManager.h"
#include "run/RunRecorder.h"
#include "track/ObjectSpawner.h"

CarController* CarController::INSTANCE = nullptr;

namespace {

// The vertical field of view of the run's camera where the screen is wide enough for the road.
constexpr float CAMERA_FIELD_OF_VIEW = 60.0f;
// Road units kept visible beside the outer lanes at the car (a quarter of a lane).
constexpr float ROAD_FIT_MARGIN = 0.5f;
// From the car's front to its back, in road units: the road is fitted over this stretch.
constexpr float CAR_FRONT_Z = 0.0f;
constexpr float CAR_BACK_Z = -2.0f;

template <std::size_t N>
std::deque<int> QueueOf(const std::array<int, N>& steps) {
  return std::deque<int>(steps.begin(), steps.end());
}

}  // namespace

// Starts in the middle lane: index 1 of 3. With an even count it is the upper of the two middle
// ones, index 2 of 4.
CarController::CarController() : currentCarOffset(WorldSettings::GetLanes() / 2) {}

CarController::~CarController() = default;

// The spawner linked to this object goes before the global one. The result can be null, so callers
// test it.
ObjectSpawner* CarController::GetSpawner() const {
  if (ObjectSpawner* spawner = objectSpawner.Get()) return spawner;
  return ObjectSpawner::Get();
}

void CarController::Start() {
  InputEnabled = true;
  SceneInstance<CarController>::Publish(this);
  animator = GetComponentInChildren<Animator>();
  autoMoveCheat = QueueOf(AUTO_MOVE_CHEAT);
  constantSpeedCheat = QueueOf(CONSTANT_SPEED_CHEAT);
  livesCheat = QueueOf(LIVES_CHEAT);
  // Without an animator no Car is made; steering still works, but MoveCar then plays no swerve.
  if (Animator* rig = animator.Get()) {
    car = std::make_unique<Car>(*rig, GarageManager::GetSelectedVehicle().GetCarId(), true);
    car->adjustAnimationToCarSpeed = true;
  }
  PlaceCamera();
  if (!Global::endlessGame && !Global::CameraFollowsCar(false)) {
    if (SceneObject* marker = highlightQuad.Get()) marker->SetActive(true);
  }
  if (WorldSettings::ReversedDriving()) {
    for (const Ref<Transform>& arrow : {arrowLeft, arrowRight}) {
      if (Transform* transform = arrow.Get()) transform->Rotate({0.0f, 180.0f, 0.0f});
    }
  }
  PutCarOnLane();
  if (DeviceOrientationManager* orientation = DeviceOrientationManager::INSTANCE) {
    // The handler is not removed in OnDestroy, so it holds a Ref and tests it on each call instead
    // of capturing the raw pointer.
    Ref<CarController> self(this);
    orientation->AddOrientationChangeHandler([self] {
      if (CarController* controller = self.Get()) controller->PlaceCamera();
    });
  }
  CameraEffectAbility::CheckRetroCamera();
  if (Transform* holder = effectsHolder.Get()) ParticleEffectAbility::CheckVehicleEffect(*holder);
  if (Animator* rig = animator.Get()) AnimationAbility::CheckPlayLoopingAnimation(*rig);
}

void CarController::OnDestroy() {
  SceneInstance<CarController>::Withdraw(this);
}

void CarController::Update() {
  RunRecorder* recorder = RunRecorder::Get();
  // Live input is not read during a replay, so it cannot mix with the record. Recorded steps are
  // lane index steps and go straight to MoveCar, past the left and right mapping.
  if (recorder && recorder->IsReplaying()) {
    // A record being played steers in place of the player.
    for (const int step : recorder->TakeLaneSteps()) MoveCar(step);
  } else if (InputEnabled) {
    ReadKeyboard();
    ReadTouch();
  }
  // Comes after the steering, so the camera uses the position the car was given in this frame.
  FollowWithCamera();
  if (Screen::GetWidth() != fittedWidth || Screen::GetHeight() != fittedHeight) FitCameraToScreen();
}

void CarController::ReadKeyboard() {
  const float value = Input::GetAxisRaw(InputAxis::HORIZONTAL);
  if (value == 0.0f) {
    horizontalAxisIsPressed = false;
    return;
  }
  // Holding the key is one lane change; the axis must come back to rest before the next.
  if (horizontalAxisIsPressed) return;
  horizontalAxisIsPressed = true;
  if (value < 0) {
    MoveLeft();
  } else {
    MoveRight();
  }
}

void CarController::ReadTouch() {
  const int count = Input::GetTouchCount();
  if (count == 0) {
    dontCheckTouchFingerId = -1;
    return;
  }
  const Touch* chosen = nullptr;
  // A lone finger is taken whatever its id. With several down, the first one that did not make the
  // last move is taken, so a second thumb can steer while the first still rests on the screen.
  if (count == 1) {
    chosen = &Input::GetTouch(0);
  } else {
    for (int i = 0; i < count; ++i) {
      if (Input::GetTouch(i).fingerId != dontCheckTouchFingerId) {
        chosen = &Input::GetTouch(i);
        break;
      }
    }
  }
  // Only the frame in which the finger lands counts, so holding it is one lane change.
  if (!chosen || chosen->phase != TouchPhase::BEGAN) return;
  // A press on a button does not steer, and its finger is not remembered as the last one used.
  if (InputManager::PressedButton(*chosen)) return;
  dontCheckTouchFingerId = chosen->fingerId;
  const int half = Screen::GetWidth() / 2;
  if (chosen->position.x < static_cast<float>(half)) {
    MoveLeft();
  } else {
    MoveRight();
  }
}

void CarController::FollowWithCamera() {
  if (!Global::CameraFollowsCar(false)) return;
  const float x = GetTransform().GetLocalPosition().x;
  // lastXPos is set only once a camera has been moved, so a missing main camera is tried again in
  // the next frame.
  if (x == lastXPos) return;
  if (Camera* camera = Camera::GetMain()) {
    Vec3 position = camera->GetTransform().GetLocalPosition();
    position.x = x;
    camera->GetTransform().SetLocalPosition(position);
    lastXPos = x;
  }
}

void CarController::PlaceCamera() {
  if (Global::CameraFollowsCar(false)) return;
  Camera* camera = Camera::GetMain();
  if (!camera) return;
  // The device is asked directly while no orientation manager exists.
  const auto orientation = DeviceOrientationManager::INSTANCE ? DeviceOrientationManager::INSTANCE->GetCurrentOrientation()
                                                              : DeviceOrientationManager::FromDevice(Input::GetDeviceOrientation());
  camera->GetTransform().SetLocalPosition(GetFixedCameraPosition(orientation == DeviceOrientationManager::MyDeviceOrientation::LANDSCAPE));
  camera->GetTransform().SetLocalEulerAngles({CAMERA_PITCH, 0.0f, 0.0f});
  // The fit reads the camera's transform, so it has to follow the placing.
  FitCameraToScreen();
}

void CarController::FitCameraToScreen() {
  // Noted before the early returns; otherwise Update would see a changed size and call this again
  // every frame. The height test below also prevents a division by zero.
  fittedWidth = Screen::GetWidth();
  fittedHeight = Screen::GetHeight();
  if (Global::CameraFollowsCar(false) || fittedHeight <= 0) return;
  Camera* camera = Camera::GetMain();
  if (!camera) return;
  // On a narrow screen (a phone held upright) the view widens until every lane shows at the car.
  const float aspect = static_cast<float>(fittedWidth) / static_cast<float>(fittedHeight);
  // Half the road's width plus the margin: three lanes of width 2 give 3.5.
  const float roadEdge = static_cast<float>(WorldSettings::GetLanes()) * ObjectSpawner::LANE_WIDTH * 0.5f + ROAD_FIT_MARGIN;
  const Mat4 worldToCamera = glm::inverse(camera->GetTransform().GetLocalToWorldMatrix());
  float fieldOfView = CAMERA_FIELD_OF_VIEW;
  for (float z : {CAR_FRONT_Z, CAR_BACK_Z}) {
    // The road's edge is brought into camera space at the car's front and back, and the wider need
    // wins, never below the default. One side is enough because the fixed camera stands at x = 0.
    const Vec3 edge = Vec3(worldToCamera * Vec4(roadEdge, 0.0f, z, 1.0f));
    fieldOfView = std::max(fieldOfView, Camera::FieldOfViewToShow(edge, aspect));
  }
  camera->fieldOfView = fieldOfView;
}

Vec3 CarController::GetFixedCameraPosition(bool landscape) {
  // Higher and further back as the road widens; further back still in portrait, where less of
  // the road's width fits.
  const float k = static_cast<float>(WorldSettings::GetLanes()) / static_cast<float>(WorldSettings::ROAD_DEFAULT_LANES);
  // At the default lane count k is 1, which gives (0, 6, -7) in landscape and (0, 7, -13) in
  // portrait. Twice the lanes give (0, 9, -14) in landscape.
  return landscape ? Vec3(0, 3 * k + 3, -7 * k) : Vec3(0, 3 * k + 4, -13 * k);
}

// The sign is turned here for reversed driving, so MoveCar and the recorder deal in index steps
// alone.
void CarController::MoveLeft() { MoveCar(WorldSettings::ReversedDriving() ? 1 : -1); }

void CarController::MoveRight() { MoveCar(WorldSettings::ReversedDriving() ? -1 : 1); }

void CarController::MoveCar(int deltaOffset) {
  ObjectSpawner* spawner = GetSpawner();
  // A step made while paused is dropped whole: it is neither recorded nor counted towards a cheat
  // sequence.
  if (spawner && spawner->gamePaused) return;
  if (CheckpointHandler::INSTANCE && CheckpointHandler::INSTANCE->PauseScreenIsVisible()) return;
  // Runs before the lane is chosen, so the step that completes the auto-move sequence is already
  // steered by it.
  CheckCheats(deltaOffset);
  const int oldOffset = currentCarOffset;
  if (autoMoveCheatEnabled && spawner) {
    currentCarOffset = spawner->GetNextClosestPathIndex(0.0f, currentCarOffset);
  } else {
    // At the edge the lane stays as it is: with 3 lanes, a step of 1 from lane 2 gives 2 again.
    currentCarOffset = std::clamp(currentCarOffset + deltaOffset, 0, WorldSettings::GetLanes() - 1);
  }
  PutCarOnLane();
  if (RunRecorder* recorder = RunRecorder::Get()) {
    // Reported even when the car stayed in its lane, since such a step still counts in
    // CheckCheats. The sound and the swerve below need a real change.
    recorder->RecordLaneChange(deltaOffset, currentCarOffset, spawner ? spawner->GetDistanceTravelled() : 0.0f);
  }
  if (currentCarOffset == oldOffset) return;
  if (AudioSource* sound = moveSound.Get()) SceneExtensions::RestartPlay(*sound);
  if (car) car->Move(spawner ? spawner->moveSpeed : 0.0f, static_cast<float>(deltaOffset));
}

void CarController::CheckCheats(int step) {
  // Each sequence only works as the very first lane steps of the run; one cheat per run.
  std::deque<int>* sequences[] = {&autoMoveCheat, &constantSpeedCheat, &livesCheat};
  // Each step is fed to all three sequences. For a sequence 1, -1 the steps 1, -1 complete it,
  // while 1, 1 empties it for the rest of the run. The first one completed ends the loop.
  for (int which = 0; which < 3 && canDoCheat; ++which) {
    std::deque<int>& sequence = *sequences[which];
    // Empty here means it has already failed, because a completed sequence clears canDoCheat.
    if (sequence.empty()) continue;
    const int expected = sequence.front();
    sequence.pop_front();
    if (expected != step) {
      sequence.clear();
      continue;
    }
    if (!sequence.empty()) continue;
    canDoCheat = false;
    Global::usedCheat = true;
    ObjectSpawner* spawner = GetSpawner();
    if (which == 0) {
      autoMoveCheatEnabled = true;
    } else if (which == 1 && spawner) {
      spawner->moveSpeed = CHEAT_CONSTANT_SPEED;
      spawner->constantMoveSpeed = CHEAT_CONSTANT_SPEED;
    } else if (which == 2 && spawner) {
      spawner->livesToSpawnPerCheckpoint *= 2;
    }
  }
}

void CarController::PutCarOnLane() {
  const ObjectSpawner* spawner = GetSpawner();
  // Without a spawner the lane index still changes, but the car stays where it is.
  if (!spawner) return;
  Vec3 position = GetTransform().GetLocalPosition();
  position.x = spawner->GetOffset(currentCarOffset, ObjectSpawner::X_AXIS);
  GetTransform().SetLocalPosition(position);
}
