// The master and music volumes behind AudioListener.
#include <algorithm>

#include "platform/AudioListener.h"
#include "platform/Config.h"
#include "platform/StaticState.h"

namespace engine {

namespace {
// The volumes when the config file names none.
constexpr float DEFAULT_VOLUME = 0.8f;
constexpr float DEFAULT_MUSIC_VOLUME = 0.6f;

struct ListenerState {
  float volume = DEFAULT_VOLUME;
  float musicVolume = DEFAULT_MUSIC_VOLUME;
  bool muted = false;
};

ListenerState& Listener() {
  static ListenerState state;
  return state;
}

// The engine starts with the config file read, so the volume starts as the config sets it.
const StaticState::Reset LISTENER_RESET(StaticState::ENGINE, [] {
  Listener().volume = std::clamp(Config::GetFloat("sound.volume", DEFAULT_VOLUME), 0.0f, 1.0f);
  Listener().musicVolume = std::clamp(Config::GetFloat("sound.musicVolume", DEFAULT_MUSIC_VOLUME), 0.0f, 1.0f);
  Listener().muted = Config::GetBool("sound.mute", false);
});
}  // namespace

}  // namespace engine

float AudioListener::GetVolume() { return engine::Listener().volume; }
void AudioListener::SetVolume(float volume) { engine::Listener().volume = std::clamp(volume, 0.0f, 1.0f); }
float AudioListener::GetMusicVolume() { return engine::Listener().musicVolume; }
void AudioListener::SetMusicVolume(float volume) { engine::Listener().musicVolume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::IsMuted() { return engine::Listener().muted; }
void AudioListener::SetMuted(bool muted) { engine::Listener().muted = muted; }
