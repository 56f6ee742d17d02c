#include "engine/core/DataFolderLock.h"

// (WebAssembly has no file locks: DataFolderLockWeb.cpp holds the lock there.)
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder) {
  Release();
  // The lock is taken on the folder itself, so that it needs no file of its own and works in a
  // read-only folder too. The system drops it when the process ends, even when it is killed.
  fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::UNAVAILABLE;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Result::HELD;
  const bool inUse = errno == EWOULDBLOCK;
  Release();
  return inUse ? Result::IN_USE : Result::UNAVAILABLE;
}

void DataFolderLock::Release() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
