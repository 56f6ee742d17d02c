#pragma once
// An advisory lock on the data folder, so that a second copy of the game on the same folder
// knows that it is in use and does not overwrite the first copy's progress.

#include <string>

namespace engine {

class DataFolderLock {
 public:
  enum class Result {
    HELD,        // this process holds the folder
    IN_USE,      // another process holds it
    UNAVAILABLE  // the folder cannot be locked (it is missing, or the system has no locks)
  };

  DataFolderLock() = default;
  ~DataFolderLock() { Release(); }
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock without waiting; a lock held already is released first.
  Result Acquire(const std::string& folder);
  // Lets go of the lock (also when the process ends, however it ends).
  void Release();

 private:
  int fd = -1;
  std::string heldFolder;  // (WebAssembly)
};

}  // namespace engine
