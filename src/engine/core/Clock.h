/*
 * Holds one frame's scaled and unscaled step with their running sums; BeginFrame fills these,
 * while frameCount is left for Engine::Frame to raise.
 */
#pragma once
// The frame clock behind Time.

namespace engine {

struct Clock {
  static Clock& Get();

  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float time = 0.0f;
  double realtime = 0.0;
  long frameCount = 0;

  void BeginFrame(float unscaled) {
    unscaledDeltaTime = unscaled;
    deltaTime = unscaled * timeScale;
    time += deltaTime;
    realtime += unscaled;
  }
  void Reset() { *this = Clock{}; }
};

}  // namespace engine
