// The synthesized sounds are real sounds: audible, not clipped, ending in silence, made once.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "scenes/SoundBank.h"

namespace {

// One sound to check: its maker, the range its length in seconds must fall in, and a name that
// serves both as the clip's expected name and as the test's suffix.
struct ClipCase {
  std::string name;
  std::function<std::shared_ptr<const AudioClip>()> make;
  double minSeconds;
  double maxSeconds;
};

class SoundBankTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SoundBankTest, ClipIsAudibleShortAndEndsInSilence) {
  const ClipCase& c = GetParam();
  const auto clip = c.make();
  // A null clip ends the test here, since everything below dereferences it.
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, c.name);
  EXPECT_EQ(clip->sampleRate, SoundBank::SAMPLE_RATE);
  EXPECT_GE(clip->GetLength(), c.minSeconds);
  EXPECT_LE(clip->GetLength(), c.maxSeconds);
  // Summed in double, because adding many small squares in float would lose precision.
  double energy = 0.0;
  float peak = 0.0f;
  for (float s : clip->samples) {
    energy += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(s));
  }
  // The root mean square measures loudness over the whole clip, so a single loud click in a long
  // silence does not pass: one sample at 1.0 among 10000 gives only 0.01.
  EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.05) << "too quiet";
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.5f);
  // The last millisecond fades out, so that the sound stops without a click.
  const std::size_t tail = SoundBank::SAMPLE_RATE / 1000;
  // The tail is a whole number of samples, rounded down: a rate of 44100 would give 44.
  for (std::size_t i = clip->samples.size() - tail; i < clip->samples.size(); ++i) EXPECT_LT(std::abs(clip->samples[i]), 0.05f);
  // Compares the pointers, not the samples: a second call must return the very same clip, not an
  // equal copy.
  EXPECT_EQ(c.make(), clip) << "made once and shared";
}

// The name generator makes failures readable; names must be unique within the suite and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Clips, SoundBankTest,
                         ::testing::Values(ClipCase{"LaneChange", SoundBank::LaneChange, 0.05, 0.4},
                                           ClipCase{"Hit", SoundBank::Hit, 0.1, 0.8},
                                           ClipCase{"Pickup", SoundBank::Pickup, 0.1, 0.6},
                                           ClipCase{"Flawless", SoundBank::Flawless, 0.8, 2.5},
                                           ClipCase{"CountdownBeep", SoundBank::CountdownBeep, 0.05, 0.4},
                                           ClipCase{"CountdownGo", SoundBank::CountdownGo, 0.2, 1.0},
                                           ClipCase{"ButtonClick", SoundBank::ButtonClick, 0.01, 0.1}),
                         [](const auto& info) { return info.param.name; });

// The go beep is higher than the countdown beeps: count zero crossings per second.
double CrossingsPerSecond(const AudioClip& clip) {
  // Zero counts as positive, so a wave that touches zero on its way up crosses once: -0.1, 0, 0.2
  // is one crossing. A pure tone of 440 Hz crosses about 880 times a second, twice per period.
  int crossings = 0;
  for (std::size_t i = 1; i < clip.samples.size(); ++i) {
    if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++crossings;
  }
  return crossings / clip.GetLength();
}

TEST(SoundBankPitchTest, GoIsHigherThanTheCountdownBeep) {
  // Dividing by the length makes clips of different durations comparable, and the factor of two
  // per period cancels out, so 1.5 is roughly a ratio of pitches.
  EXPECT_GT(CrossingsPerSecond(*SoundBank::CountdownGo()), 1.5 * CrossingsPerSecond(*SoundBank::CountdownBeep()));
}

// The music: loops of whole bars, audible, not clipped, joining their end to their start without
// a jump, each its own.
struct TrackCase {
  std::string name;
  std::function<std::shared_ptr<const AudioClip>()> make;
  // The tempo alone sets the expected length, as the number of bars is the same for every track.
  double beatsPerMinute;
};

class MusicTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(MusicTest, TrackIsALoopOfEightBarsThatJoinsItselfSmoothly) {
  const TrackCase& c = GetParam();
  const auto clip = c.make();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, c.name);
  EXPECT_EQ(clip->sampleRate, SoundBank::MUSIC_SAMPLE_RATE);
  // Four beats to the bar: at 90 beats a minute a bar lasts 2.667 s and the loop 21.33 s; at 128
  // it is 1.875 s and 15 s. The tolerance of one sample allows for rounding to a whole number of
  // samples.
  const double bar = 4 * 60.0 / c.beatsPerMinute;
  EXPECT_NEAR(clip->GetLength(), 8 * bar, 1.0 / clip->sampleRate);
  double energy = 0.0;
  float peak = 0.0f;
  for (float s : clip->samples) {
    energy += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(s));
  }
  EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.05) << "too quiet";
  EXPECT_LE(peak, 1.0f);
  // Around the join the wave moves no more than it does from one sample to the next elsewhere.
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < clip->samples.size(); ++i) largestStep = std::max(largestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
  // On repeat the last sample is followed by the first, so that step is held to the largest one
  // inside the track.
  EXPECT_LE(std::abs(clip->samples.front() - clip->samples.back()), largestStep);
  // A noisy track may have large steps of its own, which would let a jump at the join pass, so
  // both ends must also be close to zero. This keeps the first start and a stop at the end quiet
  // too.
  EXPECT_LT(std::abs(clip->samples.front()), 0.05f);
  EXPECT_LT(std::abs(clip->samples.back()), 0.05f);
  EXPECT_EQ(c.make(), clip) << "made once and shared";
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTest,
                         ::testing::Values(TrackCase{"MenuMusic", SoundBank::MenuMusic, 90.0},
                                           TrackCase{"RunMusic", SoundBank::RunMusic, 128.0}),
                         [](const auto& info) { return info.param.name; });

TEST(MusicPaceTest, TheRunsMusicIsBusierThanTheMenus) {
  // Crossings rise with higher notes and with noise, so this compares how much high sound each
  // track holds, not its tempo.
  EXPECT_GT(CrossingsPerSecond(*SoundBank::RunMusic()), CrossingsPerSecond(*SoundBank::MenuMusic()));
}

}  // namespace
