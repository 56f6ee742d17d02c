/*
 * Mixes clip voices into stereo float output and keeps those voices in step with the scenes' sound
 * sources. Follow walks the active objects, compares each enabled source's play count with the one
 * it last saw, and starts or stops voices by source id. The device's callback runs Mix on SDL's
 * audio thread, so the code that changes voices does it between Lock and Unlock. Clips taken from
 * a voice wait in retired until the end of Follow, or until Close.
 */
#include "engine/sdl/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneRegistry.h"
#include "platform/AudioSource.h"
#include "platform/AudioListener.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace engine::sdl {

namespace {
constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_BUFFER_FRAMES = 1024;
}  // namespace

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Sound: no audio driver (") + SDL_GetError() + "); playing on without sound");
    return false;
  }
  subsystemStarted = true;
  SDL_AudioSpec wanted{};
  wanted.freq = DEVICE_RATE;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = DEVICE_BUFFER_FRAMES;
  wanted.callback = &AudioMixer::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Only the rate may differ from what was asked; SDL converts the rest, so Mix can rely on
  // interleaved float stereo.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    Log::Warning(std::string("Sound: no audio device (") + SDL_GetError() + "); playing on without sound");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted = false;
    return false;
  }
  outputRate = obtained.freq;
  // SDL opens a device paused, so the callback first runs after outputRate is set.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioMixer::Close() {
  // Closing the device ends its callback, which lets the voices be reset below without the lock.
  if (device) SDL_CloseAudioDevice(device);
  device = 0;
  if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted = false;
  for (Voice& voice : voices) voice = Voice{};
  sources.clear();
  retired.clear();
}

void AudioMixer::Lock() const {
  if (device) SDL_LockAudioDevice(device);
}

void AudioMixer::Unlock() const {
  if (device) SDL_UnlockAudioDevice(device);
}

void AudioMixer::Callback(void* user, std::uint8_t* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(user);
  // The length is in bytes and a stereo float frame takes 8, so 8192 bytes make 1024 frames.
  mixer->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
  for (Voice& voice : voices) {
    if (!voice.clip) continue;
    const AudioClip& clip = *voice.clip;
    const auto length = static_cast<double>(clip.samples.size());
    // Clip samples to advance per output frame: a 22050 Hz clip on a 44100 Hz device moves 0.5, so
    // every second frame falls halfway between two samples.
    const double step = clip.sampleRate > 0 ? static_cast<double>(clip.sampleRate) / outputRate : 1.0;
    const float gain = voice.volume * (voice.music ? musicMaster : master);
    for (int i = 0; i < frames; ++i) {
      if (voice.position >= length) {
        if (!voice.loop || length == 0.0) break;
        // Subtracting the length keeps the fraction, so the loop stays in time: 100.5 in a clip of
        // 100 samples goes on at 0.5.
        voice.position -= length;
      }
      const auto index = static_cast<std::size_t>(voice.position);
      const double fraction = voice.position - static_cast<double>(index);
      const float a = clip.samples[index];
      // The last sample blends into the first one when looping, otherwise into silence.
      const float b = index + 1 < clip.samples.size() ? clip.samples[index + 1] : (voice.loop ? clip.samples[0] : 0.0f);
      const float sample = (a + (b - a) * static_cast<float>(fraction)) * gain;
      out[2 * i] += sample;
      out[2 * i + 1] += sample;
      voice.position += step;
    }
  }
  // Clamped only after all voices are summed: two at 0.7 give 1.4, which becomes 1.0.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int AudioMixer::StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool music, ObjectId source) {
  if (!clip || clip->samples.empty()) return -1;
  Lock();
  // A free voice, or else the one that started longest ago.
  int chosen = 0;
  for (int i = 0; i < VOICES; ++i) {
    // A voice that played out keeps its clip until its slot is reused, so the position has to be
    // checked too.
    const bool finished = !voices[i].clip || (!voices[i].loop && voices[i].position >= static_cast<double>(voices[i].clip->samples.size()));
    if (finished) {
      chosen = i;
      break;
    }
    if (voices[i].started < voices[chosen].started) chosen = i;
  }
  // The old clip is kept alive here, so that overwriting the voice frees no samples while the
  // callback is locked out.
  retired.push_back(std::move(voices[chosen].clip));
  voices[chosen] = Voice{std::move(clip), 0.0, std::max(volume, 0.0f), loop, music, source, ++voiceCounter};
  Unlock();
  return chosen;
}

void AudioMixer::StopVoicesOf(ObjectId source) {
  Lock();
  for (Voice& voice : voices) {
    if (voice.clip && voice.source == source) {
      retired.push_back(std::move(voice.clip));
      voice = Voice{};
    }
  }
  Unlock();
}

void AudioMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
  StartVoice(std::move(clip), volume, false, false, 0);
}

int AudioMixer::GetPlayingVoices() const {
  Lock();
  int count = 0;
  for (const Voice& voice : voices) {
    if (voice.clip && (voice.loop || voice.position < static_cast<double>(voice.clip->samples.size()))) ++count;
  }
  Unlock();
  return count;
}

void AudioMixer::Follow() {
  const float volume = AudioListener::GetEffectiveVolume();
  const float musicVolume = AudioListener::GetEffectiveMusicVolume();
  Lock();
  master = volume;
  musicMaster = musicVolume;
  Unlock();
  // Sources that the walk below doesn't mark again are dropped after it.
  for (auto& [id, state] : sources) state.seen = false;
  for (const SceneObject* root : SceneRegistry::Get().GetRoots()) {
    if (root && !root->IsTemplate() && !root->IsMarkedForDestroy()) Visit(*root);
  }
  for (auto it = sources.begin(); it != sources.end();) {
    if (!it->second.seen) {
      // Its object went away or was switched off: its sound ends with it.
      StopVoicesOf(it->first);
      it = sources.erase(it);
    } else {
      ++it;
    }
  }
  retired.clear();
}

void AudioMixer::Visit(const SceneObject& object) {
  // An inactive object hides its whole subtree, so the sources below it stay unmarked and lose
  // their voices.
  if (!object.IsActiveSelf()) return;
  for (const auto& component : object.GetComponents()) {
    if (const auto* source = engine::CastComponent<AudioSource>(*component); source && source->IsEnabled()) FollowSource(*source);
  }
  for (const Transform* child : object.GetTransform().GetChildren()) Visit(child->GetSceneObject());
}

void AudioMixer::FollowSource(const AudioSource& source) {
  const ObjectId id = source.GetInstanceId();
  // A source met for the first time gets a count of 0, so one that has already been played starts
  // now.
  SourceState& state = sources[id];
  state.seen = true;
  const bool playing = source.IsPlaying();
  // Several plays between two passes start a single voice: a count going from 3 to 5 restarts the
  // clip once.
  if (source.GetPlayCount() != state.playCount) {
    state.playCount = source.GetPlayCount();
    if (playing) {
      // Play restarts the sound from its start.
      StopVoicesOf(id);
      StartVoice(source.clip, source.volume, source.loop, source.music, id);
    }
  } else if (!playing) {
    StopVoicesOf(id);
  }
}

}  // namespace engine::sdl
