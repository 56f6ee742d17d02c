#pragma once
// The application: quit, open a web address, hand a text to the system to share, and what
// platform it runs on.

#include <string_view>

enum class RuntimePlatform { ANDROID, IPHONE, LINUX, WINDOWS, MACOS, WEBGL, HEADLESS };

// What became of a text handed over to share: it is on the clipboard, the system's share sheet
// has it, or neither could take it.
enum class ShareOutcome { COPIED, SHARE_SHEET, FAILED };

class Application {
 public:
  // Ends the game after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  static void OpenURL(std::string_view url);
  // The system's share sheet where there is one, otherwise the clipboard.
  static ShareOutcome ShareText(std::string_view text);
  static RuntimePlatform GetPlatform();
  static bool IsMobilePlatform();
};
