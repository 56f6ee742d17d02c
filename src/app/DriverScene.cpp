/*
 * Turns scene objects into JSON and turns the names in a request into scene objects or controls.
 * Searches by path or by shown text walk the whole hierarchy afresh, so nothing found is kept
 * between requests. The path that Describe reports comes from PathOf, which ObjectsAtPath also
 * compares with, so a reported path can be sent back unchanged. A name that fits nothing, or too
 * much, ends in a RequestError. FindControl does not check whether something lies over the
 * control: that is the separate step RequireUncovered.
 */
#include "app/DriverScene.h"

#include <algorithm>

#include "app/DriverFields.h"
#include "engine/core/Engine.h"
#include "engine/core/InputState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/UiSystem.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Selectable.h"
#include "platform/Text.h"

namespace app {

Json RectJson(Rect r) { return Json::array({r.x, r.y, r.width, r.height}); }

Json ScreenMeasures() {
  const auto& input = engine::InputState::Get();
  Json answer = Json::object();
  answer["width"] = input.screenWidth;
  answer["height"] = input.screenHeight;
  answer["dpi"] = input.dpi;
  answer["safeArea"] = RectJson(input.GetSafeArea());
  return answer;
}

namespace {

Json ColorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json VecJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Adds the object before its children, so a parent stands ahead of its descendants in the list.
// Inactive objects are added too; callers filter them.
void Collect(SceneObject& object, std::vector<SceneObject*>& into) {
  into.push_back(&object);
  for (Transform* child : object.GetTransform().GetChildren()) Collect(child->GetSceneObject(), into);
}

Json ComponentNames(const SceneObject& object) {
  Json names = Json::array();
  for (const auto& component : object.GetComponents()) names.push_back(engine::Lifecycle::TypeName(*component));
  return names;
}

}  // namespace

Json Describe(const SceneObject& object) {
  Json item;
  item["path"] = PathOf(object);
  item["active"] = object.IsActiveSelf();
  // Differs from "active" when an ancestor is switched off: the object's own flag may be true
  // while it is not active in the hierarchy.
  item["activeInHierarchy"] = object.IsActiveInHierarchy();
  // The keys that depend on a component are left out, not set to null, when the object lacks it.
  if (const Text* text = object.GetComponent<Text>()) item["text"] = text->GetText();
  if (const Graphic* graphic = object.GetComponent<Graphic>()) item["color"] = ColorJson(graphic->GetColor());
  if (const Image* image = object.GetComponent<Image>()) {
    item["fill"] = image->GetFillAmount();
    if (image->GetSprite()) item["sprite"] = image->GetSprite()->name;
  }
  item["localPosition"] = VecJson(object.GetTransform().GetLocalPosition());
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) item["screenRect"] = RectJson(rect->GetScreenRect());
  item["components"] = ComponentNames(object);
  return item;
}

Json Subtree(SceneObject& object, long depth) {
  Json node;
  node["name"] = object.GetName();
  node["active"] = object.IsActiveSelf();
  node["localPosition"] = VecJson(object.GetTransform().GetLocalPosition());
  if (const Text* text = object.GetComponent<Text>()) node["text"] = text->GetText();
  node["components"] = ComponentNames(object);
  // With depth 1 the children are listed and each of them gives only its childCount. The count
  // tells the reader that there is more to ask for where the listing stops.
  if (depth > 0) {
    Json children = Json::array();
    for (Transform* child : object.GetTransform().GetChildren()) children.push_back(Subtree(child->GetSceneObject(), depth - 1));
    node["children"] = children;
  } else {
    node["childCount"] = object.GetTransform().GetChildCount();
  }
  return node;
}

std::vector<SceneObject*> AllObjects() {
  std::vector<SceneObject*> objects;
  // Walks a copy of the root list, so the walk does not depend on the registry's own list staying
  // unchanged.
  for (SceneObject* root : std::vector<SceneObject*>(engine::SceneRegistry::Get().GetRoots())) Collect(*root, objects);
  return objects;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.GetName();
  // Built from the object upwards: "C" becomes "B/C", then "A/B/C". Siblings of the same name get
  // the same path, so a path may fit several objects.
  for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) path = at->GetName() + "/" + path;
  return path;
}

// The objects, active or not, whose path (as find and tree report it) is path.
std::vector<SceneObject*> ObjectsAtPath(const std::string& path) {
  std::vector<SceneObject*> found;
  for (SceneObject* object : AllObjects()) {
    if (PathOf(*object) == path) found.push_back(object);
  }
  return found;
}

// The one object that the request's "name" or "path" names, active in the hierarchy.
SceneObject& FindNamedObject(const Json& request) {
  // When both fields are present the path decides and the name is ignored.
  const bool byPath = request.contains("path");
  const std::string key = StringField(request, byPath ? "path" : "name");
  std::vector<SceneObject*> matches;
  if (byPath) {
    for (SceneObject* object : ObjectsAtPath(key)) {
      if (object->IsActiveInHierarchy()) matches.push_back(object);
    }
  } else if (SceneObject* object = SceneObject::Find(key)) {
    // Find yields at most one object, so the check for several matches below can only fail for a
    // path.
    matches.push_back(object);
  }
  const std::string what = byPath ? "at path '" + key + "'" : "named '" + key + "'";
  if (matches.empty()) throw RequestError("no active object " + what);
  if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active objects " + what);
  return *matches.front();
}

void RequireUncovered(const Selectable& control) {
  // Laid out now, so that a dialog opened since the last frame covers what it will cover.
  engine::Engine::LayoutInterface();
  if (const SceneObject* cover = engine::UiSystem::Get().CoverOf(control)) {
    // Named by what lies over the screen (the dialog or the list), not by the part of it hit.
    while (cover->GetTransform().GetParent() && cover->GetTransform().GetParent()->GetParent()) {
      // Stops just below the top-level object. For a hit on Canvas/Dialog/Panel/Button it climbs
      // to Panel, then to Dialog, and ends there because Canvas has no parent.
      cover = &cover->GetTransform().GetParent()->GetSceneObject();
    }
    throw RequestError("the control is covered by '" + PathOf(*cover) + "'");
  }
}

namespace {
// Takes null, for an object with no control above it. A control already listed is not added again,
// so a button with two matching texts still counts as one match.
void AddControl(std::vector<Selectable*>& matches, Selectable* control) {
  if (control && control->IsActiveAndEnabled() && std::find(matches.begin(), matches.end(), control) == matches.end()) {
    matches.push_back(control);
  }
}
}  // namespace

// The one active control that the request names: by a text shown on it or below it (any of its
// texts, each text counting for the nearest control above it), by an object name or by a path.
Selectable& FindControl(const Json& request) {
  std::vector<Selectable*> matches;
  // The first field present decides, in the order text, path, name; the others are ignored.
  if (request.contains("text")) {
    const std::string text = StringField(request, "text");
    for (SceneObject* object : AllObjects()) {
      const Text* label = object->GetComponent<Text>();
      // The whole text must be equal: "Play" does not find a button that shows "Play again".
      if (label && label->IsActiveAndEnabled() && label->GetText() == text) AddControl(matches, object->GetComponentInParent<Selectable>());
    }
    if (matches.empty()) throw RequestError("no active button shows '" + text + "'");
    if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active buttons show '" + text + "'");
  } else if (request.contains("path")) {
    const std::string path = StringField(request, "path");
    for (SceneObject* object : ObjectsAtPath(path)) {
      // The path may be that of a part, such as a button's label: the control is then looked up
      // from there.
      if (object->IsActiveInHierarchy()) AddControl(matches, object->GetComponentInParent<Selectable>());
    }
    if (matches.empty()) throw RequestError("no active control at path '" + path + "'");
    if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active controls at path '" + path + "'");
  } else {
    const std::string name = StringField(request, "name");
    for (SceneObject* object : AllObjects()) {
      // Goes through all objects instead of using SceneObject::Find, so that two active controls
      // reached by one name are noticed and refused.
      if (object->GetName() == name && object->IsActiveInHierarchy()) AddControl(matches, object->GetComponentInParent<Selectable>());
    }
    if (matches.empty()) throw RequestError("no active control named '" + name + "'");
    if (matches.size() > 1) throw RequestError(std::to_string(matches.size()) + " active controls named '" + name + "'");
  }
  // Tested last, so a control that is not interactable still counts as a match and gets its own
  // message instead of "no active control".
  if (!matches.front()->interactable) throw RequestError("the control is not interactable");
  return *matches.front();
}

}  // namespace app
