// The data folder's lock in WebAssembly, which has no file locks. In the browser the page takes a
// Web Lock on the save folder before the game starts (another tab of the game holds it, or not).
// Under node, where the folder is the host's, the lock is a file in the folder holding the
// process id, made by exclusive create; a file whose process has ended is taken over.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/core/DataFolderLock.h"

namespace {

// 0: held, 1: in use, 2: unavailable (the numbers of DataFolderLock::Result).
EM_JS(int, swerve_lock_folder, (const char* folderText), {
  if (typeof process === "object" && typeof require === "function") {
    const fs = require("fs");
    const path = UTF8ToString(folderText) + "/.swerve-lock";
    for (let attempt = 0; attempt < 2; ++attempt) {
      try {
        fs.writeFileSync(path, String(process.pid), { flag: "wx" });
        return 0;
      } catch (error) {
        if (error.code !== "EEXIST") return 2;
      }
      let holder = 0;
      try { holder = parseInt(fs.readFileSync(path, "utf8"), 10); } catch (error) {}
      if (holder === process.pid) return 0;
      if (holder > 0) {
        try { process.kill(holder, 0); return 1; } catch (error) { if (error.code === "EPERM") return 1; }
      }
      try { fs.unlinkSync(path); } catch (error) {}
    }
    return 2;
  }
  return Module.swerveFolderInUse ? 1 : 0;
});

EM_JS(void, swerve_unlock_folder, (const char* folderText), {
  if (typeof process === "object" && typeof require === "function") {
    const fs = require("fs");
    const path = UTF8ToString(folderText) + "/.swerve-lock";
    try { if (parseInt(fs.readFileSync(path, "utf8"), 10) === process.pid) fs.unlinkSync(path); } catch (error) {}
  }
});

}  // namespace

namespace engine {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder) {
  Release();
  switch (swerve_lock_folder(folder.c_str())) {
    case 0:
      heldFolder = folder;
      fd = 0;
      return Result::HELD;
    case 1:
      return Result::IN_USE;
    default:
      return Result::UNAVAILABLE;
  }
}

void DataFolderLock::Release() {
  if (fd >= 0) swerve_unlock_folder(heldFolder.c_str());
  fd = -1;
  heldFolder.clear();
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
