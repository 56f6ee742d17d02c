#pragma once
// Small operations on scene objects, sound sources and images that several screens need.

#include <string_view>

class AudioSource;
class Image;
class SceneObject;
class Transform;

class SceneExtensions {
 public:
  // Plays the sound from its start, stopping it first if it is playing.
  static void RestartPlay(AudioSource& audio);
  // Keeps the image's colour and sets its alpha.
  static void SetAlpha(Image& image, float alpha);
  // Destroys every direct child (at the end of the frame, so they stay for the rest of it).
  static void DestroyChildren(SceneObject& sceneObject);
  static void DestroyChildren(Transform& transform);
  // The first transform named name in depth-first pre-order, the transform itself included.
  static Transform* FindRecursively(Transform& transform, std::string_view name);
};
