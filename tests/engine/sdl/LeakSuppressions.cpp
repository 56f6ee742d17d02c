// Sanitizer builds: leaks that libdbus and Mesa's GL driver keep on purpose (per-process
// caches freed at exit, or never) are not ours. Our own leaks are still reported.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libglapi.so\n";
}

#ifdef __SANITIZE_ADDRESS__
namespace {
// Mesa unloads its driver when a window's display closes; the leak report at exit could then not
// name the driver's frames, and the suppression above would not find them. Keeping the driver
// mapped for the life of the test process lets it.
const bool driverKept = [] {
  bool kept = true;
  for (const char* library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libEGL.so.1", "libGLESv2.so.2"}) {
    kept = dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL) != nullptr && kept;
  }
  return kept;
}();
}  // namespace
#endif
