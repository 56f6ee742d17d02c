// The master volume behind AudioListener.
#include <algorithm>

#include "platform/AudioListener.h"
#include "platform/Config.h"
#include "platform/StaticState.h"

namespace engine {

namespace {
// The volume when the config file names none.
constexpr float DEFAULT_VOLUME = 0.8f;

struct ListenerState {
  float volume = DEFAULT_VOLUME;
  bool muted = false;
};

ListenerState& Listener() {
  static ListenerState state;
  return state;
}

// The engine starts with the config file read, so the volume starts as the config sets it.
const StaticState::Reset LISTENER_RESET(StaticState::ENGINE, [] {
  Listener().volume = std::clamp(Config::GetFloat("sound.volume", DEFAULT_VOLUME), 0.0f, 1.0f);
  Listener().muted = Config::GetBool("sound.mute", false);
});
}  // namespace

}  // namespace engine

float AudioListener::GetVolume() { return engine::Listener().volume; }
void AudioListener::SetVolume(float volume) { engine::Listener().volume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::IsMuted() { return engine::Listener().muted; }
void AudioListener::SetMuted(bool muted) { engine::Listener().muted = muted; }
