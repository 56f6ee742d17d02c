#pragma once
// How the driver names and describes scene objects: paths, the objects and controls a request
// names, and the JSON of an object or a subtree. Shared by the input and the looking commands.

#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Math.h"

class SceneObject;
class Selectable;

namespace app {

// "Parent/Child/Object", from the top level down.
std::string PathOf(const SceneObject& object);
// Every object of every loaded scene, active or not, depth first, pre-order.
std::vector<SceneObject*> AllObjects();
// The objects, active or not, whose path is path.
std::vector<SceneObject*> ObjectsAtPath(const std::string& path);
// The one object active in the hierarchy that the request's "name" or "path" names.
SceneObject& FindNamedObject(const Json& request);
// The one active, interactable control that the request names by "text" (a text shown on it or
// below it), "name" or "path".
Selectable& FindControl(const Json& request);

// [x, y, width, height].
Json RectJson(Rect r);
// The screen's width, height, dpi and safeArea, as "screen" and "layout" report them.
Json ScreenMeasures();
// Refuses a control that a pointer could not press now because an element not part of it (an
// open dialog or list) lies over it: a click obeys the same rule as a tap.
void RequireUncovered(const Selectable& control);

// The object as "find" reports it.
Json Describe(const SceneObject& object);
// The subtree as "tree" reports it, depth levels down.
Json Subtree(SceneObject& object, long depth);

}  // namespace app
