#pragma once
// Where a frame's time goes, for benchmarks: when on, every pass of the renderer is finished on
// the GPU before the next starts and its wall time is recorded under its name. Off (the default)
// it costs nothing and changes nothing.

#include <chrono>
#include <string>
#include <vector>

namespace engine::sdl {

struct PassTime {
  std::string name;  // "pass" or "pass:material"
  double milliseconds = 0.0;
};

class PassTimer {
 public:
  void SetEnabled(bool on) { enabled = on; }
  bool IsEnabled() const { return enabled; }
  // Finishes the work queued so far, which belongs to no pass, and starts the clock.
  void Begin();
  // Finishes the work queued since the last mark and books its time under name.
  void Mark(std::string name);
  // The passes recorded since the last call, in drawing order.
  std::vector<PassTime> Take();

 private:
  bool enabled = false;
  std::chrono::steady_clock::time_point last{};
  std::vector<PassTime> passes;
};

}  // namespace engine::sdl
