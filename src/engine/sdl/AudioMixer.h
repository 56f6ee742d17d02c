#pragma once
// A small software mixer on an SDL audio device: 16 voices mixed in float and clamped. It follows
// the scenes' AudioSource components once per frame: a rise of a source's play count starts a
// voice of its clip, a stop (or the source going away) ends it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Object.h"

class AudioSource;
class SceneObject;

namespace engine::sdl {

class AudioMixer {
 public:
  static constexpr int VOICES = 16;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default device; without one logs a single line and stays silent.
  bool Open();
  void Close();
  bool IsOpen() const { return device != 0; }

  // Starts and stops voices after the scenes' sound sources, and reads the master and music
  // volumes.
  void Follow();
  // Plays a clip that belongs to no source (the interface's click).
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f);
  int GetPlayingVoices() const;

  // Mixes the next frames of all voices into out (interleaved stereo), replacing its content.
  // The device callback calls it; without a device, tests can.
  void Mix(float* out, int frames);
  void SetOutputRate(int rate) { outputRate = rate; }
  void SetMasterVolume(float volume) { master = volume; }
  void SetMusicVolume(float volume) { musicMaster = volume; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // in clip samples
    float volume = 1.0f;
    bool loop = false;
    bool music = false;   // the music volume applies in place of the master volume
    ObjectId source = 0;  // 0: a one-shot
    unsigned long started = 0;
  };
  struct SourceState {
    unsigned playCount = 0;
    bool seen = false;
  };

  static void Callback(void* user, std::uint8_t* stream, int length);
  void Visit(const SceneObject& object);
  void FollowSource(const AudioSource& source);
  int StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool music, ObjectId source);
  void StopVoicesOf(ObjectId source);
  void Lock() const;
  void Unlock() const;

  std::uint32_t device = 0;  // SDL_AudioDeviceID; 0 without a device
  int outputRate = 44100;
  float master = 1.0f;
  float musicMaster = 1.0f;
  std::array<Voice, VOICES> voices{};
  unsigned long voiceCounter = 0;
  std::map<ObjectId, SourceState> sources;
  // Clips that left their voice, freed on the main thread rather than in the device's callback.
  std::vector<std::shared_ptr<const AudioClip>> retired;
  bool subsystemStarted = false;
};

}  // namespace engine::sdl
