// A library preloaded into the game (LD_PRELOAD) by crash-test: it layers a file system over
// SQLite's own and counts every change the store makes to its files (a write, a truncation, a
// deletion), so that the game can be killed exactly before any one of them.
//
//   SWERVE_KILL_AT_WRITE=N       the game kills itself with SIGKILL just before its Nth change
//   SWERVE_WRITE_COUNT_FILE=PATH the number of changes made so far is kept in PATH, so that the
//                                tool can see how many changes an operation makes
//
// Syncs are not counted: a killed process loses nothing that it handed to the system already, so
// a kill before a sync finds the same files as a kill after the change before it.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Counter {
  long killAt = 0;  // 0: never
  long changes = 0;
  int countFile = -1;
};

Counter counter;
sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs{};
sqlite3_io_methods methods{};

struct File {
  sqlite3_file base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->Real(); }

// Called before each change: dies when this is the change to die at, and records the count.
void Change() {
  ++counter.changes;
  if (counter.killAt > 0 && counter.changes >= counter.killAt) raise(SIGKILL);
  if (counter.countFile >= 0) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%20ld\n", counter.changes);
    if (pwrite(counter.countFile, text, static_cast<size_t>(length), 0) != length) counter.countFile = -1;
  }
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  Change();
  return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  Change();
  return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Delete(sqlite3_vfs* /*self*/, const char* name, int syncDir) {
  Change();
  return real->xDelete(real, name, syncDir);
}

int Open(sqlite3_vfs* /*self*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  File* shim = reinterpret_cast<File*>(file);
  shim->base.pMethods = nullptr;
  const int rc = real->xOpen(real, name, shim->Real(), flags, outFlags);
  if (!shim->Real()->pMethods) return rc;
  if (methods.iVersion == 0) {
    methods = *shim->Real()->pMethods;
    methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
    methods.xWrite = &Write;
    methods.xTruncate = &Truncate;
    methods.xSync = [](sqlite3_file* f, int s) { return Real(f)->pMethods->xSync(Real(f), s); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
    methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
    methods.xFileControl = [](sqlite3_file* f, int o, void* a) { return Real(f)->pMethods->xFileControl(Real(f), o, a); };
    methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) { return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m); };
    methods.xShmLock = [](sqlite3_file* f, int o, int n, int l) { return Real(f)->pMethods->xShmLock(Real(f), o, n, l); };
    methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
  }
  shim->base.pMethods = &methods;
  return rc;
}

// Installed as the default file system before the game's main runs.
__attribute__((constructor)) void Install() {
  if (const char* at = std::getenv("SWERVE_KILL_AT_WRITE")) counter.killAt = std::strtol(at, nullptr, 10);
  if (const char* path = std::getenv("SWERVE_WRITE_COUNT_FILE")) {
    counter.countFile = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  real = sqlite3_vfs_find(nullptr);
  if (!real) return;
  vfs = *real;
  vfs.zName = "kill-at-write";
  vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs.xOpen = &Open;
  vfs.xDelete = &Delete;
  sqlite3_vfs_register(&vfs, 1);
}

}  // namespace
