/*
 * Turns a stored 0 or 1 into whether ghosts are shown, reading PlayerPrefs at each query and
 * keeping no copy.
 */
#include "content/GhostOptions.h"

#include <string>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

namespace {
constexpr int SHOWN = 1;
constexpr int HIDDEN = 0;
}  // namespace

bool GhostOptions::AreGhostsShown() {
  if (!PlayerPrefs::HasKey(GHOSTS_SHOWN_KEY)) return true;
  // The fallback -1 is neither choice, so a value of another type reaches the warning below; it is
  // not rewritten, so the warning returns at the next query.
  const int stored = PlayerPrefs::GetInt(GHOSTS_SHOWN_KEY, -1);
  if (stored == SHOWN || stored == HIDDEN) return stored == SHOWN;
  // A value of another type reads as whichever fallback is asked for.
  const bool wholeNumber = PlayerPrefs::GetInt(GHOSTS_SHOWN_KEY, -2) == stored;
  const std::string what = wholeNumber ? "is " + std::to_string(stored) : "is not a whole number";
  Log::Warning("GhostOptions: the stored ghost option " + what + ", not 0 or 1; ghosts are shown");
  return true;
}

void GhostOptions::SetGhostsShown(bool shown) { PlayerPrefs::SetInt(GHOSTS_SHOWN_KEY, shown ? SHOWN : HIDDEN); }
