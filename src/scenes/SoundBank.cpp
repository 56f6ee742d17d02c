#include "scenes/SoundBank.h"

#include <algorithm>
#include <array>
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
};

// An envelope's level at one sample after another of a clip: the fall is the same ratio from each
// sample to the next, so that a clip's samples cost no exponential each.
class EnvelopeLevels {
 public:
  EnvelopeLevels(const Envelope& envelope, double length, int rate)
      : envelope(envelope), length(length), rate(rate), ratio(std::exp(-1.0 / (envelope.decay * rate))) {}

  double At(std::size_t sample) {
    const double t = static_cast<double>(sample) / rate;
    double level = 0.0;
    if (t < envelope.attack) {
      level = t / envelope.attack;
    } else {
      fall = falling ? fall * ratio : std::exp(-(t - envelope.attack) / envelope.decay);
      falling = true;
      level = fall;
    }
    if (t > length - envelope.release) level *= std::max(0.0, (length - t) / envelope.release);
    return level;
  }

 private:
  Envelope envelope;
  double length;
  int rate;
  double ratio;
  double fall = 1.0;
  bool falling = false;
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

std::vector<float> Silence(double seconds, int rate = SoundBank::SAMPLE_RATE) {
  return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
}

// Adds a tone gliding from one frequency to another, starting at a time in the clip.
void AddTone(std::vector<float>& samples, double start, double length, double fromHz, double toHz, double gain,
             const Envelope& envelope, bool square = false, int rate = SoundBank::SAMPLE_RATE) {
  EnvelopeLevels levels(envelope, length, rate);
  const auto first = static_cast<std::size_t>(std::lround(start * rate));
  const auto count = std::min(static_cast<std::size_t>(length * rate), samples.size() > first ? samples.size() - first : 0);
  const auto add = [&](std::size_t i, double sine, double cosine) {
    // sin 2x = 2 sin x cos x.
    const double wave = square ? (sine >= 0.0 ? 0.5 : -0.5) + sine * 0.5 : sine + 0.4 * sine * cosine;
    samples[first + i] += static_cast<float>(wave * gain * levels.At(i));
  };
  if (fromHz == toHz) {
    // A held pitch turns its phase by the same angle at every sample: the sine and cosine follow
    // by that turn, with no sine worked out for each sample.
    const double step = TWO_PI * fromHz / rate;
    const double stepCosine = std::cos(step);
    const double stepSine = std::sin(step);
    double cosine = stepCosine;
    double sine = stepSine;
    for (std::size_t i = 0; i < count; ++i) {
      add(i, sine, cosine);
      const double turned = cosine * stepCosine - sine * stepSine;
      sine = sine * stepCosine + cosine * stepSine;
      cosine = turned;
    }
    return;
  }
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += TWO_PI * (fromHz + (toHz - fromHz) * (t / length)) / rate;
    add(i, std::sin(phase), std::cos(phase));
  }
}

// Adds noise through a one-pole low-pass whose cut-off glides between two frequencies.
void AddNoise(std::vector<float>& samples, double start, double length, double fromHz, double toHz, double gain,
              const Envelope& envelope, int rate = SoundBank::SAMPLE_RATE) {
  Noise noise;
  EnvelopeLevels levels(envelope, length, rate);
  double filtered = 0.0;
  const auto first = static_cast<std::size_t>(std::lround(start * rate));
  const auto count = static_cast<std::size_t>(length * rate);
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double cutoff = fromHz + (toHz - fromHz) * (t / length);
    const double k = 1.0 - std::exp(-TWO_PI * cutoff / rate);
    filtered += (noise.Next() - filtered) * k;
    samples[first + i] += static_cast<float>(filtered * gain * levels.At(i));
  }
}

std::shared_ptr<const AudioClip> Finish(std::string name, std::vector<float> samples, int rate = SoundBank::SAMPLE_RATE) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // Every clip peaks at the same level, so that the sounds sit together in the mix.
  const float gain = peak > 0.0f ? 0.8f / peak : 1.0f;
  for (float& s : samples) s *= gain;
  clip->samples = std::move(samples);
  return clip;
}

// The tracks: a note of the equal-tempered scale by its number (69 is A4, 440 Hz).
double Note(int number) { return 440.0 * std::pow(2.0, (number - 69) / 12.0); }

// A loop of bars of four beats, each bar on a chord given as its root and its two other notes.
// Every note ends by the end of the loop, so that the loop joins itself without a click.
struct Loop {
  double beat;  // seconds
  std::vector<std::array<int, 3>> chords;
  std::vector<float> samples;
  static constexpr int RATE = SoundBank::MUSIC_SAMPLE_RATE;

  Loop(double bpm, std::vector<std::array<int, 3>> bars) : beat(60.0 / bpm), chords(std::move(bars)) {
    samples = Silence(Length(), RATE);
  }
  double Length() const { return beat * 4.0 * static_cast<double>(chords.size()); }
  double BarStart(std::size_t bar) const { return beat * 4.0 * static_cast<double>(bar); }
  void Tone(double at, double length, int note, double gain, const Envelope& envelope, bool square = false) {
    AddTone(samples, at, std::min(length, Length() - at), Note(note), Note(note), gain, envelope, square, RATE);
  }
  void Hit(double at, double length, double fromHz, double toHz, double gain, const Envelope& envelope) {
    AddNoise(samples, at, std::min(length, Length() - at), fromHz, toHz, gain, envelope, RATE);
  }
};

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::MenuMusic() {
  static const auto clip = [] {
    // A calm loop in A minor: held chords, a slow bass and a soft arpeggio over them.
    Loop loop(90.0, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}});
    const Envelope pad{0.35, 2.5, 0.3};
    const Envelope bass{0.02, 0.9, 0.12};
    const Envelope pluck{0.01, 0.22, 0.05};
    for (std::size_t bar = 0; bar < loop.chords.size(); ++bar) {
      const auto& chord = loop.chords[bar];
      const double at = loop.BarStart(bar);
      for (int note : chord) loop.Tone(at, loop.beat * 4, note, 0.16, pad);
      loop.Tone(at, loop.beat * 2, chord[0] - 12, 0.32, bass);
      loop.Tone(at + loop.beat * 2, loop.beat * 2, chord[0] - 12, 0.26, bass);
      const int arpeggio[] = {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12};
      for (int step = 0; step < 8; ++step) loop.Tone(at + loop.beat * 0.5 * step, loop.beat * 0.5, arpeggio[step % 4], 0.2, pluck);
    }
    return Finish("MenuMusic", std::move(loop.samples), Loop::RATE);
  }();
  return clip;
}

std::shared_ptr<const AudioClip> SoundBank::RunMusic() {
  static const auto clip = [] {
    // A driving loop in E minor: a kick on every beat, a snare on two and four, hats between,
    // a bass on the eighths and a lead arpeggio over it.
    Loop loop(128.0, {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}, {52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {47, 50, 54}});
    const Envelope kick{0.002, 0.07, 0.03};
    const Envelope snare{0.001, 0.06, 0.03};
    const Envelope hat{0.001, 0.015, 0.01};
    const Envelope bass{0.004, 0.1, 0.03};
    const Envelope lead{0.005, 0.12, 0.04};
    const double eighth = loop.beat * 0.5;
    for (std::size_t bar = 0; bar < loop.chords.size(); ++bar) {
      const auto& chord = loop.chords[bar];
      const double at = loop.BarStart(bar);
      for (int beat = 0; beat < 4; ++beat) {
        const double t = at + loop.beat * beat;
        AddTone(loop.samples, t, 0.18, 130.0, 45.0, 0.9, kick, false, Loop::RATE);
        if (beat % 2 == 1) loop.Hit(t, 0.16, 5000.0, 1500.0, 0.45, snare);
        loop.Hit(t + eighth, 0.05, 9000.0, 7000.0, 0.22, hat);
      }
      for (int step = 0; step < 8; ++step) {
        loop.Tone(at + eighth * step, eighth * 0.9, chord[0] - 12 + (step % 4 == 3 ? 12 : 0), 0.3, bass, true);
        const int arpeggio[] = {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24};
        loop.Tone(at + eighth * step, eighth, arpeggio[step % 4], 0.13, lead, true);
      }
    }
    return Finish("RunMusic", std::move(loop.samples), Loop::RATE);
  }();
  return clip;
}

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
