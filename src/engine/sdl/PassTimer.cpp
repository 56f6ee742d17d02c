/*
 * Times passes as the gaps between successive clock readings, each taken after glFinish, and
 * collects them until Take empties the list.
 */
#include "engine/sdl/PassTimer.h"

#include <utility>

#include "engine/sdl/GlFunctions.h"

namespace engine::sdl {

void PassTimer::Begin() {
  if (!enabled) return;
  glFinish();
  last = std::chrono::steady_clock::now();
}

void PassTimer::Mark(std::string name) {
  if (!enabled) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  passes.push_back({std::move(name), std::chrono::duration<double, std::milli>(now - last).count()});
  // Reusing now leaves no gap, so storing this entry counts towards the next pass.
  last = now;
}

std::vector<PassTime> PassTimer::Take() { return std::exchange(passes, {}); }

}  // namespace engine::sdl
