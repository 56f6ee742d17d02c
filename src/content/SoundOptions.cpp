/*
 * Passes the player's volumes and mute flag between the stored preferences and the audio listener,
 * which holds the live values. The setters change the listener first and then store, the getters
 * ask the listener, and the step methods go through the same setters.
 */
#include "content/SoundOptions.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioListener.h"
#include "platform/PlayerPrefs.h"

namespace {
// One step of a volume from where it is, kept on the step grid between silent and full.
float Stepped(float volume, int steps) {
  // Rounding to the nearest step first removes float drift and off-grid values: 0.34 one step up
  // is 3 + 1 steps, so 0.4, and a step up from 1.0 is clamped back to 1.0.
  const float onGrid = std::round(volume / SoundOptions::VOLUME_STEP) + static_cast<float>(steps);
  return std::clamp(onGrid * SoundOptions::VOLUME_STEP, 0.0f, 1.0f);
}
}  // namespace

void SoundOptions::Load() {
  if (PlayerPrefs::HasKey(VOLUME_KEY)) AudioListener::SetVolume(PlayerPrefs::GetFloat(VOLUME_KEY, AudioListener::GetVolume()));
  if (PlayerPrefs::HasKey(MUSIC_VOLUME_KEY)) {
    AudioListener::SetMusicVolume(PlayerPrefs::GetFloat(MUSIC_VOLUME_KEY, AudioListener::GetMusicVolume()));
  }
  // Only a stored 1 mutes; another stored number turns mute off.
  if (PlayerPrefs::HasKey(MUTED_KEY)) AudioListener::SetMuted(PlayerPrefs::GetInt(MUTED_KEY, 0) == 1);
}

float SoundOptions::GetVolume() { return AudioListener::GetVolume(); }

bool SoundOptions::IsMuted() { return AudioListener::IsMuted(); }

void SoundOptions::SetVolume(float volume) {
  AudioListener::SetVolume(volume);
  // Read back, so the store gets the volume the listener now holds, not the argument.
  PlayerPrefs::SetFloat(VOLUME_KEY, AudioListener::GetVolume());
}

void SoundOptions::StepVolume(int steps) { SetVolume(Stepped(GetVolume(), steps)); }

float SoundOptions::GetMusicVolume() { return AudioListener::GetMusicVolume(); }

void SoundOptions::SetMusicVolume(float volume) {
  AudioListener::SetMusicVolume(volume);
  PlayerPrefs::SetFloat(MUSIC_VOLUME_KEY, AudioListener::GetMusicVolume());
}

void SoundOptions::StepMusicVolume(int steps) { SetMusicVolume(Stepped(GetMusicVolume(), steps)); }

void SoundOptions::SetMuted(bool muted) {
  AudioListener::SetMuted(muted);
  PlayerPrefs::SetInt(MUTED_KEY, muted ? 1 : 0);
}
