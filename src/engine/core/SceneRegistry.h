#pragma once
// The scene registry: the registered scene and template builders, and the loaded scenes: the
// top-level objects of the current scene and of the survivors, the templates, the deferred
// destroys and the pending scene load. (The game's worlds are ::World, in content/.)

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"

namespace engine {

class SceneRegistry {
 public:
  static SceneRegistry& Get();

  const std::vector<SceneObject*>& GetRoots() const { return roots; }
  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);
  void AddTemplate(SceneObject& object) { templates.push_back(&object); }

  SceneObject* Find(std::string_view name) const;
  void QueueDestroy(SceneObject& object);
  // Destroys what was asked for in this frame.
  void FlushDestroys();
  // Loads the pending scene, if any: destroys every top-level object that does not survive
  // scene loads, then builds the scene.
  void LoadPendingScene();

  void RegisterScene(int index, SceneBuilder builder) { sceneBuilders[index] = std::move(builder); }
  bool HasScene(int index) const { return sceneBuilders.count(index) > 0; }
  void RequestScene(int index) { pendingScene = index; }
  int GetPendingScene() const { return pendingScene; }
  int GetActiveScene() const { return activeScene; }

  void RegisterTemplate(std::string path, TemplateBuilder builder) { templateBuilders[std::move(path)] = std::move(builder); }
  SceneObject* LoadTemplate(std::string_view path);
  bool HasTemplate(std::string_view path) const { return templateBuilders.find(path) != templateBuilders.end(); }

  // Destroys every object and template; keeps the registered builders.
  void Clear();
  // Forgets the registered scene and template builders too.
  void ClearRegistrations();

 private:
  void DeleteTree(SceneObject& object);

  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> templates;
  std::vector<SceneObject*> destroyQueue;
  std::map<int, SceneBuilder> sceneBuilders;
  std::map<std::string, TemplateBuilder, std::less<>> templateBuilders;
  std::map<std::string, SceneObject*, std::less<>> builtTemplates;
  int activeScene = -1;
  int pendingScene = -1;
};

}  // namespace engine
