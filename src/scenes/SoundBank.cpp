/*
 * Synthesizes short mono sample buffers in code. Each public method starts from silence, mixes in
 * tones and noise that are shaped by an envelope, and passes the buffer to Finish, which scales it
 * and wraps it as a clip. The result sits in a function-local static, so the synthesis runs on the
 * first call and later calls return the same shared clip.
 */
#include "scenes/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double TWO_PI = 6.283185307179586;

// An envelope: a linear rise over attack seconds, then an exponential fall with the decay time
// constant, cut to silence over the last release seconds of the clip so that it ends without a click.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double release = 0.01;

  // With attack 0.04, decay 0.06, release 0.03 and length 0.18, the level is 0.5 at 0.02 s and
  // about 0.37 at 0.10 s; at 0.165 s the release halves what the decay has left. A zero attack
  // skips the division.
  double At(double t, double length) const {
    double level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    if (t > length - release) level *= std::max(0.0, (length - t) / release);
    return level;
  }
};

// Deterministic white noise, the same sound on every run.
class Noise {
 public:
  float Next() {
    // The unsigned state wraps modulo 2^32 by design. The low bits of such a generator repeat
    // quickly, so the top 24 are used; they fit a float exactly and map to -1 up to just under 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
  }

 private:
  std::uint32_t state = 22222u;
};

std::vector<float> Silence(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * SoundBank::SAMPLE_RATE), 0.0f);
}

double Time(std::size_t i) { return static_cast<double>(i) / SoundBank::SAMPLE_RATE; }

double Square(double phase) { return std::sin(phase) >= 0.0 ? 1.0 : -1.0; }

// Adds a tone gliding from one frequency to another, starting at a time in the clip.
void AddTone(std::vector<float>& samples, double start, double length, double fromHz, double toHz, double gain,
             const Envelope& envelope, bool square = false) {
  // Phase is summed step by step because the frequency moves. Computing sin(TWO_PI * hz * t)
  // instead would overshoot: a 300 to 520 Hz glide would end sounding at 740 Hz.
  double phase = 0.0;
  const auto first = static_cast<std::size_t>(start * SoundBank::SAMPLE_RATE);
  const auto count = static_cast<std::size_t>(length * SoundBank::SAMPLE_RATE);
  // Samples are added to what is already there, so layers can overlap, and whatever runs past the
  // end of the buffer is dropped.
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const double t = Time(i);
    const double hz = fromHz + (toHz - fromHz) * (t / length);
    phase += TWO_PI * hz / SoundBank::SAMPLE_RATE;
    const double wave = square ? Square(phase) * 0.5 + std::sin(phase) * 0.5 : std::sin(phase) + 0.2 * std::sin(2.0 * phase);
    samples[first + i] += static_cast<float>(wave * gain * envelope.At(t, length));
  }
}

// Adds noise through a one-pole low-pass whose cut-off glides between two frequencies.
void AddNoise(std::vector<float>& samples, double start, double length, double fromHz, double toHz, double gain,
              const Envelope& envelope) {
  // A fresh generator for each call, so every burst draws the same sequence from its start.
  Noise noise;
  double filtered = 0.0;
  const auto first = static_cast<std::size_t>(start * SoundBank::SAMPLE_RATE);
  const auto count = static_cast<std::size_t>(length * SoundBank::SAMPLE_RATE);
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const double t = Time(i);
    const double cutoff = fromHz + (toHz - fromHz) * (t / length);
    // The share of the gap to the new sample closed in one step: about 0.11 at 800 Hz and 0.51 at
    // 5000 Hz. It stays between 0 and 1 for a positive cut-off, which keeps the filter stable.
    const double k = 1.0 - std::exp(-TWO_PI * cutoff / SoundBank::SAMPLE_RATE);
    filtered += (noise.Next() - filtered) * k;
    samples[first + i] += static_cast<float>(filtered * gain * envelope.At(t, length));
  }
}

// Because of the scaling below, gains passed to AddTone and AddNoise only set the balance within a
// clip; changing the gain of a lone tone does not change its loudness. A silent buffer keeps a
// gain of 1, avoiding a division by zero.
std::shared_ptr<const AudioClip> Finish(std::string name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = SoundBank::SAMPLE_RATE;
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // Every clip peaks at the same level, so that the sounds sit together in the mix.
  const float gain = peak > 0.0f ? 0.8f / peak : 1.0f;
  for (float& s : samples) s *= gain;
  clip->samples = std::move(samples);
  return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::LaneChange() {
  static const auto clip = [] {
    const double length = 0.18;
    auto samples = Silence(length);
    AddNoise(samples, 0.0, length, 800.0, 5000.0, 1.0, {0.04, 0.06, 0.03});
    AddTone(samples, 0.0, length, 300.0, 520.0, 0.25, {0.02, 0.07, 0.03});
    return Finish("LaneChange", std::move(samples));
  }();
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::Hit() {
  static const auto clip = [] {
    const double length = 0.45;
    auto samples = Silence(length);
    AddTone(samples, 0.0, length, 140.0, 45.0, 1.0, {0.003, 0.12, 0.05});
    // The noise stops at 0.25 s, leaving the low tone to ring out alone.
    AddNoise(samples, 0.0, 0.25, 3000.0, 400.0, 0.9, {0.001, 0.05, 0.03});
    return Finish("Hit", std::move(samples));
  }();
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::Pickup() {
  static const auto clip = [] {
    const double length = 0.3;
    auto samples = Silence(length);
    AddTone(samples, 0.0, 0.12, 988.0, 988.0, 0.7, {0.003, 0.06, 0.02});  // B5
    // Starts 0.04 s before the first note ends, so the two overlap without a gap, and finishes
    // exactly at the clip's end.
    AddTone(samples, 0.08, 0.22, 1319.0, 1319.0, 0.8, {0.003, 0.08, 0.04});  // E6
    return Finish("Pickup", std::move(samples));
  }();
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::Flawless() {
  static const auto clip = [] {
    const double length = 1.3;
    auto samples = Silence(length);
    const double notes[] = {523.25, 659.25, 783.99};  // C5 E5 G5
    // Notes start at 0, 0.12 and 0.24 s and last 0.16 s, so each runs 0.04 s into the next and the
    // last into the chord at 0.36 s.
    for (int i = 0; i < 3; ++i) AddTone(samples, 0.12 * i, 0.16, notes[i], notes[i], 0.6, {0.005, 0.1, 0.03}, true);
    // The closing chord: C6 over E5 and G5, held and fading.
    const Envelope held{0.01, 0.45, 0.15};
    for (double hz : {659.25, 783.99, 1046.5}) AddTone(samples, 0.36, length - 0.36, hz, hz, 0.45, held, true);
    return Finish("Flawless", std::move(samples));
  }();
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::CountdownBeep() {
  static const auto clip = [] {
    const double length = 0.16;
    auto samples = Silence(length);
    // The decay constant is longer than the clip, so the beep is still at about half level when
    // the release closes it.
    AddTone(samples, 0.0, length, 880.0, 880.0, 1.0, {0.004, 0.2, 0.03}, true);
    return Finish("CountdownBeep", std::move(samples));
  }();
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::CountdownGo() {
  static const auto clip = [] {
    const double length = 0.5;
    auto samples = Silence(length);
    // Twice the frequency of CountdownBeep, one octave up.
    AddTone(samples, 0.0, length, 1760.0, 1760.0, 1.0, {0.004, 0.35, 0.08}, true);
    return Finish("CountdownGo", std::move(samples));
  }();
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::ButtonClick() {
  static const auto clip = [] {
    const double length = 0.04;
    auto samples = Silence(length);
    AddTone(samples, 0.0, length, 2200.0, 1400.0, 0.6, {0.001, 0.008, 0.01});
    AddNoise(samples, 0.0, 0.015, 6000.0, 3000.0, 0.4, {0.0005, 0.004, 0.005});
    return Finish("ButtonClick", std::move(samples));
  }();
  return clip;
}
