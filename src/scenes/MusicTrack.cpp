/*
 * Sets up and starts a new music source on each call, without looking for an earlier one.
 */
#include "scenes/MusicTrack.h"

#include "platform/AudioSource.h"
#include "platform/SceneObject.h"

AudioSource& MusicTrack::Add(std::shared_ptr<const AudioClip> track) {
  AudioSource& source = SceneObject::Create(OBJECT_NAME).AddComponent<AudioSource>();
  source.clip = std::move(track);
  source.loop = true;
  source.music = true;
  source.volume = VOLUME;
  // Comes last, so playback starts with the clip, loop and volume already set.
  source.Play();
  return source;
}
