#pragma once
// A scene's music: a source named "_Music" that loops its track from the moment the scene is
// built, at the player's music volume.

#include <memory>

#include "platform/AudioClip.h"

class AudioSource;

class MusicTrack {
 public:
  static constexpr const char* OBJECT_NAME = "_Music";
  // Under the game's own sounds: the effects stay clear over it.
  static constexpr float VOLUME = 0.55f;

  static AudioSource& Add(std::shared_ptr<const AudioClip> track);
};
