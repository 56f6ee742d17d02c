#pragma once
// The application: quit, open a web address, and what platform it runs on.

#include <string_view>

enum class RuntimePlatform { ANDROID, IPHONE, LINUX, WINDOWS, MACOS, WEBGL, HEADLESS };

class Application {
 public:
  // Ends the game after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  static void OpenURL(std::string_view url);
  static RuntimePlatform GetPlatform();
  static bool IsMobilePlatform();
};
