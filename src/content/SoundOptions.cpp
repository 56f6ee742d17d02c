/*
 * Passes volume and mute between the AudioListener, which holds the live values, and PlayerPrefs.
 */
#include "content/SoundOptions.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioListener.h"
#include "platform/PlayerPrefs.h"

void SoundOptions::Load() {
  if (PlayerPrefs::HasKey(VOLUME_KEY)) AudioListener::SetVolume(PlayerPrefs::GetFloat(VOLUME_KEY, AudioListener::GetVolume()));
  // Only a stored 1 mutes; any other number unmutes.
  if (PlayerPrefs::HasKey(MUTED_KEY)) AudioListener::SetMuted(PlayerPrefs::GetInt(MUTED_KEY, 0) == 1);
}

float SoundOptions::GetVolume() { return AudioListener::GetVolume(); }

bool SoundOptions::IsMuted() { return AudioListener::IsMuted(); }

void SoundOptions::SetVolume(float volume) {
  AudioListener::SetVolume(volume);
  // Stores what the listener reports, not the argument, so both agree.
  PlayerPrefs::SetFloat(VOLUME_KEY, AudioListener::GetVolume());
}

void SoundOptions::StepVolume(int steps) {
  // Rounds before stepping: 0.33 is step 3, so one step up gives 0.4.
  const float onGrid = std::round(GetVolume() / VOLUME_STEP) + static_cast<float>(steps);
  SetVolume(std::clamp(onGrid * VOLUME_STEP, 0.0f, 1.0f));
}

void SoundOptions::SetMuted(bool muted) {
  AudioListener::SetMuted(muted);
  PlayerPrefs::SetInt(MUTED_KEY, muted ? 1 : 0);
}
