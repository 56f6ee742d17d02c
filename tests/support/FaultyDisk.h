#pragma once
// A disk under the preference store that can be made full, and that counts the syncs it is asked
// for: an SQLite file system layered over the real one and installed as the default while it
// lives, so that the store opened meanwhile writes through it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

class FaultyDisk {
 public:
  FaultyDisk() {
    // A null name asks SQLite for the file system that is the default now.
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "faulty-disk";
    // SQLite allocates this many bytes for each file it opens, so the size must cover both parts:
    // a shim of 24 bytes before a real file of 120 asks for 144.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.pAppData = this;
    vfs.xOpen = &Open;
    EXPECT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
  }
  ~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs);
    // Registering a file system again is allowed; the 1 makes the real one the default once more.
    sqlite3_vfs_register(real, 1);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // While full, every write to a file fails as on a disk with no space left.
  std::atomic<bool> full{false};
  // A write whose bytes hold this text fails the same way (when not empty): the disk refuses one
  // value and takes the others.
  std::string refusedText;
  // Syncs of the store's write-ahead log so far.
  std::atomic<int> logSyncs{0};

 private:
  struct File {
    sqlite3_file base;
    FaultyDisk* disk;
    bool isLog;
    // The first byte past the shim, where szOsFile reserved room for the real file.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  // The cast holds because base is the first member and so shares the shim's address.
  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_file* Real(sqlite3_file* file) { return Of(file)->Real(); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
    File* shim = Of(file);
    shim->disk = disk;
    shim->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    shim->base.pMethods = nullptr;
    const int rc = disk->real->xOpen(disk->real, name, shim->Real(), flags, outFlags);
    if (shim->Real()->pMethods) {
      disk->methods = *shim->Real()->pMethods;
      disk->methods.xClose = &Close;
      disk->methods.xWrite = &Write;
      disk->methods.xTruncate = &Truncate;
      disk->methods.xSync = &Sync;
      // Everything else goes straight to the real file.
      disk->methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
      disk->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
      disk->methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
      disk->methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
      disk->methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
      disk->methods.xFileControl = [](sqlite3_file* f, int o, void* a) { return Real(f)->pMethods->xFileControl(Real(f), o, a); };
      disk->methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
      disk->methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
      disk->methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) { return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m); };
      disk->methods.xShmLock = [](sqlite3_file* f, int o, int n, int l) { return Real(f)->pMethods->xShmLock(Real(f), o, n, l); };
      disk->methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      disk->methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
      disk->methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); };
      disk->methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
      shim->base.pMethods = &disk->methods;
    }
    return rc;
  }
  static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (Of(file)->disk->full) return SQLITE_FULL;
    const std::string& refused = Of(file)->disk->refusedText;
    if (!refused.empty() && std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(amount)).find(refused) != std::string_view::npos) {
      return SQLITE_FULL;
    }
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) { return Real(file)->pMethods->xTruncate(Real(file), size); }
  static int Sync(sqlite3_file* file, int flags) {
    if (Of(file)->isLog) ++Of(file)->disk->logSyncs;
    return Real(file)->pMethods->xSync(Real(file), flags);
  }

  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  sqlite3_io_methods methods{};
};
