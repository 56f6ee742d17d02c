#include "run/EndPause.h"

#include "platform/SceneObject.h"
#include "run/CarController.h"
#include "track/ObjectSpawner.h"

void EndPause::Unpause() {
  if (ObjectSpawner* spawner = ObjectSpawner::INSTANCE) spawner->gamePaused = false;
  if (CarController* car = CarController::INSTANCE) car->InputEnabled = true;
}

void EndPause::EndAnimation() { GetSceneObject().SetActive(false); }
