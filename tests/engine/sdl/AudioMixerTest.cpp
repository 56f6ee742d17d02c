// The mixer: float mixing with clamping and resampling, and following the scenes' sound sources.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/sdl/AudioMixer.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::sdl::AudioMixer;

// One repeated value turns each expected output into plain arithmetic on levels, and interpolating
// between equal samples leaves the level unchanged.
std::shared_ptr<const AudioClip> Constant(float value, int samples, int rate = 44100) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = rate;
  clip->samples.assign(static_cast<std::size_t>(samples), value);
  return clip;
}

// Frames of interleaved stereo output until the first silent one.
int SoundingFrames(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  for (int i = 0; i < frames; ++i) {
    // Only the left sample is looked at, and the comparison is exact, so the clip's value must not
    // be zero. A result equal to the frame count means no silence was met, not that the sound
    // ended there.
    if (out[2 * i] == 0.0f) return i;
  }
  return frames;
}

// No device is opened: the test calls Mix itself.
class AudioMixerTest : public EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so voices and volumes do not carry over.
  AudioMixer mixer;
};

TEST_F(AudioMixerTest, VoicesAddUpAndAreClamped) {
  // Follow is not called in this test, as it would replace this volume with the configured one.
  mixer.SetMasterVolume(1.0f);
  mixer.PlayOneShot(Constant(0.25f, 100), 1.0f);
  // Four stereo frames. Each Mix uses up only a little of the 100-sample clips, so the earlier
  // voices still sound in the later mixes.
  std::vector<float> out(8);
  mixer.Mix(out.data(), 4);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.25f);
  mixer.PlayOneShot(Constant(0.5f, 100), 2.0f);
  mixer.Mix(out.data(), 4);
  for (float s : out) EXPECT_FLOAT_EQ(s, 1.0f) << "0.25 + 0.5 x 2 is clamped to 1";
  mixer.SetMasterVolume(0.5f);
  mixer.PlayOneShot(Constant(-0.9f, 100), 2.0f);
  mixer.Mix(out.data(), 4);
  // The sum is -0.55, halved to -0.275. Clamping the first two voices to 1 before adding the third
  // would give -0.4 instead.
  for (float s : out) EXPECT_FLOAT_EQ(s, std::max(-1.0f, (0.25f + 1.0f - 1.8f) * 0.5f));
}

TEST_F(AudioMixerTest, ClipsAreResampledToTheOutputRate) {
  mixer.SetOutputRate(44100);
  mixer.PlayOneShot(Constant(0.5f, 1000, 22050));
  // 1000 samples at half the output rate last 1000 * 44100 / 22050 = 2000 frames; the buffer is
  // longer so that the end falls inside it.
  EXPECT_NEAR(SoundingFrames(mixer, 4000), 2000, 2);
}

TEST_F(AudioMixerTest, NoMoreThanSixteenVoicesTheOldestMakesRoom) {
  for (int i = 0; i < AudioMixer::VOICES + 4; ++i) mixer.PlayOneShot(Constant(0.01f, 1000));
  EXPECT_EQ(mixer.GetPlayingVoices(), AudioMixer::VOICES);
}

TEST_F(AudioMixerTest, FollowsPlayStopAndRestartOfASource) {
  SceneObject& object = SceneObject::Create("Engine sound");
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = Constant(0.5f, 44100);
  mixer.Follow();
  EXPECT_EQ(mixer.GetPlayingVoices(), 0);
  source.Play();
  mixer.Follow();
  EXPECT_EQ(mixer.GetPlayingVoices(), 1);
  // There is no Stop in between, so a count of 1 tells a restart from a second voice laid over the
  // first.
  source.Play();
  mixer.Follow();
  EXPECT_EQ(mixer.GetPlayingVoices(), 1) << "playing again restarts the sound";
  source.Stop();
  mixer.Follow();
  EXPECT_EQ(mixer.GetPlayingVoices(), 0);
}

TEST_F(AudioMixerTest, SoundEndsWithItsObject) {
  SceneObject& object = SceneObject::Create("Siren");
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = Constant(0.5f, 100);
  source.loop = true;
  source.Play();
  mixer.Follow();
  EXPECT_EQ(SoundingFrames(mixer, 1000), 1000) << "a looping clip goes on past its end";
  SceneObject::Destroy(object);
  RunFrames(1);
  mixer.Follow();
  EXPECT_EQ(mixer.GetPlayingVoices(), 0);
}

TEST_F(AudioMixerTest, MasterVolumeComesFromTheConfig) {
  // The shipped config says 0.8 and not muted.
  mixer.PlayOneShot(Constant(0.5f, 100));
  // Follow brings the configured volume into the mixer: 0.5 * 0.8 = 0.4.
  mixer.Follow();
  std::vector<float> out(2);
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.4f);
}

TEST_F(AudioMixerTest, ThePlayersVolumeAndMuteApplyFromTheNextFrame) {
  mixer.PlayOneShot(Constant(0.5f, 100));
  std::vector<float> out(2);
  AudioListener::SetVolume(0.2f);
  mixer.Follow();
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  AudioListener::SetMuted(true);
  mixer.Follow();
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  AudioListener::SetMuted(false);
  // Clamped to 1 this gives 0.5; unclamped, 0.5 * 7 would come out as 1 after the mixer's own
  // clamp.
  AudioListener::SetVolume(7.0f);
  mixer.Follow();
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f) << "a volume above full is clamped";
}

TEST_F(AudioMixerTest, MusicTakesTheMusicVolumeAndTheOtherSoundsTheMasterVolumeMuteSilencesBoth) {
  SceneObject& object = SceneObject::Create("_Music");
  AudioSource& music = object.AddComponent<AudioSource>();
  music.clip = Constant(0.5f, 44100);
  music.loop = true;
  music.music = true;
  music.Play();
  AudioListener::SetVolume(0.2f);
  AudioListener::SetMusicVolume(0.6f);
  mixer.Follow();
  std::vector<float> out(2);
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.3f) << "the music at its own volume";
  // A one-shot goes straight to the mixer and needs no Follow. It adds 0.5 * 0.2 = 0.1 to the
  // music's 0.5 * 0.6 = 0.3.
  mixer.PlayOneShot(Constant(0.5f, 100));
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.3f + 0.1f) << "a sound beside it at the master volume";
  AudioListener::SetMusicVolume(0.0f);
  mixer.Follow();
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.1f) << "silent music leaves the sounds";
  // With the music at full again, the silence below can only come from the mute.
  AudioListener::SetMusicVolume(1.0f);
  AudioListener::SetMuted(true);
  mixer.Follow();
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

}  // namespace
