#pragma once
// Scenes are built by code and registered by number. Loading one happens at the end of the
// frame: every object that does not survive scene loads is destroyed, then the builder runs.

#include <functional>

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  static void RegisterScene(int sceneIndex, SceneBuilder builder);
  static bool HasScene(int sceneIndex);
  // Asks for the scene to be loaded at the end of the current frame (the last request wins).
  static void LoadScene(int sceneIndex);
  // The scene loaded last, or -1 before the first load.
  static int GetActiveSceneIndex();
  // A load was asked for and has not happened yet.
  static bool IsLoadPending();
};
