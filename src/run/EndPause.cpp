#include "run/EndPause.h"

#include "platform/SceneObject.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "track/ObjectSpawner.h"

void EndPause::Unpause() {
  // The pause keys also work over the revive screen and during the beat before it; a countdown
  // run from there must not start the track behind the revive question, where the car takes no
  // input.
  if (CheckpointHandler::INSTANCE && CheckpointHandler::INSTANCE->ReviveIsPending()) return;
  if (ObjectSpawner* spawner = ObjectSpawner::INSTANCE) spawner->gamePaused = false;
  if (CarController* car = CarController::INSTANCE) car->InputEnabled = true;
}

void EndPause::EndAnimation() { GetSceneObject().SetActive(false); }
