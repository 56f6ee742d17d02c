#pragma once
// The engine's one random generator; tests and the driver seed it.

class Random {
 public:
  static void InitState(unsigned int seed);
  // An integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // A float in [min, max], both ends included.
  static float Range(float min, float max);
  // A float in [0, 1].
  static float Value();
};
