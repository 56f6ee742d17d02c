#pragma once
// The frame clock. Frame time is scaled by the time scale; real time is not.

class Time {
 public:
  // Seconds of the current frame, scaled by the time scale.
  static float DeltaTime();
  // Seconds of the current frame, unscaled.
  static float UnscaledDeltaTime();
  static float GetTimeScale();
  static void SetTimeScale(float scale);
  // Scaled seconds since the start.
  static float GetTime();
  // Real seconds since the start, unaffected by the time scale (in the headless engine, the sum
  // of the unscaled frame steps).
  static double RealtimeSinceStartup();
  // Number of frames completed since the start.
  static long FrameCount();
};
