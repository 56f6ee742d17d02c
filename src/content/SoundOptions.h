#pragma once
// The player's sound options: the master volume, the music's volume and mute over both. Stored
// under "sound_volume" and "music_volume" (floats, 0 to 1) and "sound_muted" (int, 1 = muted);
// while absent the config file's values hold. Every change is stored and heard at once.

#include <string_view>

class SoundOptions {
 public:
  static constexpr std::string_view VOLUME_KEY = "sound_volume";
  static constexpr std::string_view MUTED_KEY = "sound_muted";
  static constexpr std::string_view MUSIC_VOLUME_KEY = "music_volume";
  // One press of the volume controls changes the volume by this much.
  static constexpr float VOLUME_STEP = 0.1f;

  // Applies the stored options (start-up); a stored volume outside 0 to 1 is clamped.
  static void Load();
  static float GetVolume();
  static bool IsMuted();
  static void SetVolume(float volume);
  // Changes the volume by steps of VOLUME_STEP (negative: quieter), kept on the step grid.
  static void StepVolume(int steps);
  static void SetMuted(bool muted);
  static float GetMusicVolume();
  static void SetMusicVolume(float volume);
  // As StepVolume, for the music.
  static void StepMusicVolume(int steps);
};
