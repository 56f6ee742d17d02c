/*
 * Restarts one of two referenced audio sources per call, and does nothing when that reference is
 * empty.
 */
#include "run/CountdownSound.h"

#include "helpers/SceneExtensions.h"

void CountdownSound::Beep() {
  if (AudioSource* sound = beepSound.Get()) SceneExtensions::RestartPlay(*sound);
}

void CountdownSound::Go() {
  if (AudioSource* sound = goSound.Get()) SceneExtensions::RestartPlay(*sound);
}
