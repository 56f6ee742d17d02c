#pragma once
// A sound source: plays its clip from the start, stops, reports whether it is playing.
// Sound runs in real time, whatever the time scale.

#include <memory>

#include "platform/AudioClip.h"
#include "platform/Component.h"

class AudioSource final : public ComponentOf<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  // Music: the listener's music volume applies to it in place of the master volume.
  bool music = false;

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Times Play was called; the mixer follows it to start each play.
  unsigned GetPlayCount() const { return playCount; }

 protected:
  void OnDisable() override { Stop(); }

 private:
  bool playing = false;
  double startedAt = 0.0;
  unsigned playCount = 0;
};
