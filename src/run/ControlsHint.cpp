/*
 * Start remembers the car's lane, and Update hides the hint and stores it as learned once the lane
 * differs.
 */
#include "run/ControlsHint.h"

#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "run/CarController.h"

bool ControlsHint::IsLearned() { return PlayerPrefs::GetInt(LEARNED_KEY, 0) == 1; }

void ControlsHint::Start() {
  // Without a car at this point the hint hides but stays unlearned, so a later run can show it.
  if (IsLearned() || !CarController::INSTANCE) {
    GetSceneObject().SetActive(false);
    return;
  }
  startLane = CarController::INSTANCE->GetCurrentCarOffset();
}

void ControlsHint::Update() {
  const CarController* car = CarController::INSTANCE;
  if (!car || car->GetCurrentCarOffset() == startLane) return;
  PlayerPrefs::SetInt(LEARNED_KEY, 1);
  GetSceneObject().SetActive(false);
}
