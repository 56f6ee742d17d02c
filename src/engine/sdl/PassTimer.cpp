#include "engine/sdl/PassTimer.h"

#include <utility>

#include "engine/sdl/GlFunctions.h"

namespace engine::sdl {

namespace {
// Waits until the GPU has done the work queued so far.
void FinishQueued() {
#ifdef __EMSCRIPTEN__
  // A browser's finish only sends the work on; a pixel read back waits until it is done.
  GLubyte pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
  glFinish();
#endif
}
}  // namespace

void PassTimer::Begin() {
  if (!enabled) return;
  FinishQueued();
  last = std::chrono::steady_clock::now();
}

void PassTimer::Mark(std::string name) {
  if (!enabled) return;
  FinishQueued();
  const auto now = std::chrono::steady_clock::now();
  passes.push_back({std::move(name), std::chrono::duration<double, std::milli>(now - last).count()});
  last = now;
}

std::vector<PassTime> PassTimer::Take() { return std::exchange(passes, {}); }

}  // namespace engine::sdl
