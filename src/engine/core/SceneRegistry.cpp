/*
 * Keeps the lists through which objects are found, deleted and replaced when the scene changes.
 * Deletion is deferred: QueueDestroy marks and collects, and FlushDestroys later hands the topmost
 * marked objects to DeleteTree. A requested scene waits likewise until LoadPendingScene clears out
 * the old roots and runs the builder with the Lifecycle suspended. Templates are built on first
 * request and then shared from a cache.
 */
#include "engine/core/SceneRegistry.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "platform/Log.h"

namespace engine {

SceneRegistry& SceneRegistry::Get() {
  static SceneRegistry registry;
  return registry;
}

void SceneRegistry::AddRoot(SceneObject& object) {
  if (std::find(roots.begin(), roots.end(), &object) == roots.end()) roots.push_back(&object);
}

void SceneRegistry::RemoveRoot(SceneObject& object) { std::erase(roots, &object); }

static SceneObject* FindIn(SceneObject& object, std::string_view name) {
  // An inactive object hides its whole subtree from the search, even children that are active
  // themselves.
  if (!object.IsActiveSelf()) return nullptr;
  if (object.GetName() == name) return &object;
  for (Transform* child : object.GetTransform().GetChildren()) {
    if (SceneObject* found = FindIn(child->GetSceneObject(), name)) return found;
  }
  return nullptr;
}

SceneObject* SceneRegistry::Find(std::string_view name) const {
  for (SceneObject* root : roots) {
    if (SceneObject* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

void SceneRegistry::QueueDestroy(SceneObject& object) {
  if (object.IsMarkedForDestroy()) return;
  // The mark keeps a second request from queueing the object again, which would delete it twice.
  object.markedForDestroy = true;
  destroyQueue.push_back(&object);
}

void SceneRegistry::DeleteTree(SceneObject& object) {
  // Runs while the tree is still linked and whole; unlinking and deleting come after.
  Lifecycle::Get().DestroyTree(object);
  if (Transform* parent = object.GetTransform().GetParent()) {
    std::erase(parent->children, &object.GetTransform());
  } else {
    RemoveRoot(object);
  }
  delete &object;
}

void SceneRegistry::FlushDestroys() {
  // Destroying may queue more (OnDestroy of a component); run until the queue is empty.
  while (!destroyQueue.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(destroyQueue);
    // A child queued with its parent goes with the parent: delete only the topmost queued.
    std::vector<bool> underQueuedParent(batch.size(), false);
    // The parents are examined for the whole batch before anything is deleted, because afterwards
    // a queued child may already be gone with its parent.
    for (std::size_t i = 0; i < batch.size(); ++i) {
      for (Transform* at = batch[i]->GetTransform().GetParent(); at; at = at->GetParent()) {
        if (at->GetSceneObject().IsMarkedForDestroy()) underQueuedParent[i] = true;
      }
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (!underQueuedParent[i]) DeleteTree(*batch[i]);
    }
  }
}

void SceneRegistry::LoadPendingScene() {
  if (pendingScene < 0) return;
  const int index = pendingScene;
  // Cleared before the builder runs, so that a scene requested during the build stays pending for
  // the next call.
  pendingScene = -1;
  auto builder = sceneBuilders.find(index);
  if (builder == sceneBuilders.end()) {
    Log::Error("Scenes: no scene " + std::to_string(index) + " is registered");
    return;
  }
  // Walks a copy, because DeleteTree erases from roots.
  for (SceneObject* root : std::vector<SceneObject*>(roots)) {
    if (!root->SurvivesSceneLoads()) DeleteTree(*root);
  }
  FlushDestroys();
  activeScene = index;
  // The builder's roots are appended after those already here: with 2 present and 3 added, built
  // takes positions 2 to 4.
  const std::size_t firstNew = roots.size();
  Lifecycle::Get().SuspendDuringBuild();
  try {
    builder->second();
  } catch (...) {
    Lifecycle::Get().ResumeAfterBuild({});
    throw;
  }
  std::vector<SceneObject*> built(roots.begin() + static_cast<std::ptrdiff_t>(std::min(firstNew, roots.size())), roots.end());
  Lifecycle::Get().ResumeAfterBuild(built);
}

SceneObject* SceneRegistry::LoadTemplate(std::string_view path) {
  if (auto built = builtTemplates.find(path); built != builtTemplates.end()) return built->second;
  auto builder = templateBuilders.find(path);
  if (builder == templateBuilders.end()) return nullptr;
  const std::string key(path);
  const std::size_t slash = key.find_last_of('/');
  // The root is named after the last part of the path: "a/b/Coin" gives "Coin".
  SceneObject& root = SceneObject::CreateTemplate(slash == std::string::npos ? key : key.substr(slash + 1));
  Lifecycle::Get().SuspendDuringBuild();
  try {
    builder->second(root);
  } catch (...) {
    Lifecycle::Get().ResumeAfterBuild({});
    throw;
  }
  Lifecycle::Get().ResumeAfterBuild({});
  // Stored only once the builder has returned, so after an exception the next call builds anew.
  builtTemplates[key] = &root;
  return &root;
}

void SceneRegistry::Clear() {
  for (SceneObject* root : std::vector<SceneObject*>(roots)) DeleteTree(*root);
  // Templates are not among the roots, so they need their own pass.
  for (SceneObject* templateRoot : templates) {
    Lifecycle::Get().DestroyTree(*templateRoot);
    delete templateRoot;
  }
  roots.clear();
  templates.clear();
  destroyQueue.clear();
  builtTemplates.clear();
  activeScene = -1;
  pendingScene = -1;
}

void SceneRegistry::ClearRegistrations() {
  sceneBuilders.clear();
  templateBuilders.clear();
}

}  // namespace engine
