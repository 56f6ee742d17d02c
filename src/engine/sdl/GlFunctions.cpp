/*
 * Defines the GL function pointers and fills them by name from the driver; until Load has
 * succeeded, a call through one of them may go through null.
 */
#include "engine/sdl/GlFunctions.h"

#include <SDL.h>

#include <string>

#include "platform/Log.h"

namespace engine::sdl {

#define SWERVE_GL_DEFINE(type, name) type name = nullptr;
SWERVE_GL_FUNCTIONS(SWERVE_GL_DEFINE)
#undef SWERVE_GL_DEFINE

bool GlFunctions::Load() {
// Load stops at the first missing name, so the entries after it in the list are not looked up.
#define SWERVE_GL_LOAD(type, name)                                             \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                 \
  if (!name) {                                                                 \
    Log::Error(std::string("FrontEnd: the GL driver lacks ") + #name);         \
    return false;                                                              \
  }
  SWERVE_GL_FUNCTIONS(SWERVE_GL_LOAD)
#undef SWERVE_GL_LOAD
  return true;
}

}  // namespace engine::sdl
