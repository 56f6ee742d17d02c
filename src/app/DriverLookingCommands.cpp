// The driver's commands of one concern. Looking: what the scenes hold and show.
#include "app/DriverCommands.h"

#include <string>

#include "app/DriverFields.h"
#include "app/DriverScene.h"
#include "engine/core/SceneRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

namespace app {

namespace {

// Levels of the tree answered when the request does not say.
constexpr int DEFAULT_TREE_DEPTH = 3;

Json CmdFind(Driver& /*driver*/, const Json& request) {
  Json answer = Json::object();
  Json objects = Json::array();
  if (request.contains("path")) {
    for (SceneObject* object : ObjectsAtPath(StringField(request, "path"))) objects.push_back(Describe(*object));
  } else {
    const std::string name = StringField(request, "name");
    for (SceneObject* object : AllObjects()) {
      if (object->GetName() == name) objects.push_back(Describe(*object));
    }
  }
  answer["objects"] = objects;
  return answer;
}

Json CmdTexts(Driver& /*driver*/, const Json& /*request*/) {
  Json answer = Json::object();
  Json texts = Json::array();
  for (SceneObject* object : AllObjects()) {
    const Text* text = object->GetComponent<Text>();
    if (text && text->IsActiveAndEnabled()) texts.push_back({{"path", PathOf(*object)}, {"text", text->GetText()}});
  }
  answer["texts"] = texts;
  return answer;
}

Json CmdTree(Driver& /*driver*/, const Json& request) {
  Json answer = Json::object();
  const int depth = IntField(request, "depth", DEFAULT_TREE_DEPTH, 0, INT_MAX);
  if (request.contains("root")) {
    const std::string name = StringField(request, "root");
    SceneObject* root = nullptr;
    for (SceneObject* object : AllObjects()) {
      if (!root && object->GetName() == name) root = object;
    }
    if (!root) throw RequestError("no object named '" + name + "'");
    answer["tree"] = Subtree(*root, depth);
  } else {
    Json roots = Json::array();
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) roots.push_back(Subtree(*root, depth));
    answer["tree"] = roots;
  }
  return answer;
}

}  // namespace

std::vector<Driver::Command> LookingCommands() {
  return {
      {"find", CmdFind},
      {"texts", CmdTexts},
      {"tree", CmdTree},
  };
}

}  // namespace app
