#pragma once
// The player's ghost option: whether runs show the ghost of the best run of their mode. Stored
// under "ghosts_shown" (int, 1 shown, 0 hidden); absent, ghosts are shown. A change counts from
// the next run.

#include <string_view>

class GhostOptions {
 public:
  static constexpr std::string_view GHOSTS_SHOWN_KEY = "ghosts_shown";

  // The stored choice; a stored value other than 0 or 1 shows ghosts, with one log line.
  static bool AreGhostsShown();
  // Stores the choice.
  static void SetGhostsShown(bool shown);
};
