#pragma once
// The beeps of the countdown, called by its animation: one per number and a higher one at "GO".

#include "platform/AudioSource.h"
#include "platform/Component.h"

class CountdownSound final : public ComponentOf<CountdownSound> {
 public:
  Ref<AudioSource> beepSound;
  Ref<AudioSource> goSound;

  void Beep();
  void Go();
};
