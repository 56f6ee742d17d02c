/*
 * Stateless helpers that act directly on the objects passed in; the scene object overload of
 * DestroyChildren forwards to the transform one.
 */
#include "helpers/SceneExtensions.h"

#include <vector>

#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"

void SceneExtensions::RestartPlay(AudioSource& audio) {
  if (audio.IsPlaying()) audio.Stop();
  audio.Play();
}

void SceneExtensions::SetAlpha(Image& image, float alpha) { image.SetColor(image.GetColor().WithAlpha(alpha)); }

void SceneExtensions::DestroyChildren(SceneObject& sceneObject) { DestroyChildren(sceneObject.GetTransform()); }

void SceneExtensions::DestroyChildren(Transform& transform) {
  // Take the list first: the children stay until the end of the frame anyway.
  std::vector<Transform*> children;
  for (int i = 0; i < transform.GetChildCount(); ++i) children.push_back(&transform.GetChild(i));
  for (Transform* child : children) SceneObject::Destroy(child->GetSceneObject());
}

// Each child's whole subtree is searched before its next sibling, so a deep match under an early
// child wins over a direct child that comes later. The result is nullptr when nothing matches.
Transform* SceneExtensions::FindRecursively(Transform& transform, std::string_view name) {
  if (transform.GetName() == name) return &transform;
  for (Transform* child : transform.GetChildren()) {
    if (Transform* found = FindRecursively(*child, name)) return found;
  }
  return nullptr;
}
