#pragma once
// The master volume over every sound the game plays, the music's own volume beside it, and a
// mute switch over both. They start from the config file ("sound.volume", "sound.musicVolume",
// "sound.mute") and apply from the next mixed frame on.

class AudioListener {
 public:
  // 0 (silent) to 1 (full); values outside are clamped.
  static float GetVolume();
  static void SetVolume(float volume);
  static bool IsMuted();
  static void SetMuted(bool muted);
  // The volume of the sources that play music (AudioSource::music), 0 to 1, in place of the
  // master volume.
  static float GetMusicVolume();
  static void SetMusicVolume(float volume);
  // What the mixer applies: 0 while muted, otherwise the volume.
  static float GetEffectiveVolume() { return IsMuted() ? 0.0f : GetVolume(); }
  static float GetEffectiveMusicVolume() { return IsMuted() ? 0.0f : GetMusicVolume(); }
};
