#pragma once
// The master volume over every sound the game plays, and a mute switch over it. Both start from
// the config file ("sound.volume", "sound.mute") and apply from the next mixed frame on.

class AudioListener {
 public:
  // 0 (silent) to 1 (full); values outside are clamped.
  static float GetVolume();
  static void SetVolume(float volume);
  static bool IsMuted();
  static void SetMuted(bool muted);
  // What the mixer applies: 0 while muted, otherwise the volume.
  static float GetEffectiveVolume() { return IsMuted() ? 0.0f : GetVolume(); }
};
