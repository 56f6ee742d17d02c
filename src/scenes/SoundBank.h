#pragma once
// The game's sounds and music, synthesized once on first use: tones and noise bursts shaped by
// envelopes, so that the game needs no sound files.

#include <memory>

#include "platform/AudioClip.h"

class SoundBank {
 public:
  // A quick swish of filtered noise sweeping up: the car changes lane.
  static std::shared_ptr<const AudioClip> LaneChange();
  // A low thump with a crunch of noise: the car hits an obstacle.
  static std::shared_ptr<const AudioClip> Hit();
  // Two rising bell notes: a life or coins picked up.
  static std::shared_ptr<const AudioClip> Pickup();
  // A short fanfare (a rising major arpeggio ending on a held chord): a flawless run.
  static std::shared_ptr<const AudioClip> Flawless();
  // A short square beep for each second of the start countdown.
  static std::shared_ptr<const AudioClip> CountdownBeep();
  // A longer, higher beep when the countdown ends.
  static std::shared_ptr<const AudioClip> CountdownGo();
  // A short tick: an interface control was clicked.
  static std::shared_ptr<const AudioClip> ButtonClick();
  // The menus' music: a calm loop of eight bars in A minor, held chords under a soft arpeggio.
  static std::shared_ptr<const AudioClip> MenuMusic();
  // The runs' music: a driving loop of eight bars in E minor with drums, bass and a lead.
  static std::shared_ptr<const AudioClip> RunMusic();

  static constexpr int SAMPLE_RATE = 44100;
  // The music's loops are made at half the rate: softer sounds, half the work at start.
  static constexpr int MUSIC_SAMPLE_RATE = 22050;
};
