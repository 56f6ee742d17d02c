// The driver's commands of one concern. Looking: what the scenes hold and show.
#include "app/DriverCommands.h"

#include <optional>
#include <string>

#include "app/DriverFields.h"
#include "app/DriverScene.h"
#include "engine/core/InputState.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/UiSystem.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RawImage.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/ScrollRect.h"
#include "platform/Selectable.h"
#include "platform/Text.h"

namespace app {

namespace {

// Levels of the tree answered when the request does not say.
constexpr int DEFAULT_TREE_DEPTH = 3;

// A "path" takes precedence, and a "name" sent with it is ignored. Finding nothing is not an
// error: the answer then holds an empty array, so a script can test for absence.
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

// Lists texts by component state alone, so an empty or fully transparent text is included here,
// though CmdLayout leaves it out.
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
  // A depth below 0 is refused; there is no upper limit besides that of an int.
  const int depth = IntField(request, "depth", DEFAULT_TREE_DEPTH, 0, INT_MAX);
  if (request.contains("root")) {
    const std::string name = StringField(request, "root");
    SceneObject* root = nullptr;
    for (SceneObject* object : AllObjects()) {
      // Names may repeat, and the first match in the order of AllObjects is kept. Unlike in
      // CmdFind, no match is an error.
      if (!root && object->GetName() == name) root = object;
    }
    if (!root) throw RequestError("no object named '" + name + "'");
    answer["tree"] = Subtree(*root, depth);
  } else {
    Json roots = Json::array();
    // Without a root the answer is an array with one tree for each root object, whereas a named
    // root gives a single tree that is not wrapped in an array.
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) roots.push_back(Subtree(*root, depth));
    answer["tree"] = roots;
  }
  return answer;
}

// One element of the interface as the player sees it, or null when it shows nothing of its own
// (a holder of other elements).
Json DescribeShown(const SceneObject& object, const Canvas& canvas, float scale) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return Json();
  Json item = Json::object();
  const Rect screen = rect->GetScreenRect();
  // A disabled or non-interactable control just lacks this mark; its graphics are still described
  // below.
  if (const Selectable* control = object.GetComponent<Selectable>(); control && control->IsEnabled() && control->interactable) {
    item["control"] = true;
  }
  for (const auto& component : object.GetComponents()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    // Alpha 0 counts as not shown. An invisible graphic on a working control adds nothing here,
    // but the control mark keeps the element in the answer.
    if (!graphic || !graphic->IsEnabled() || graphic->GetColor().a <= 0.0f) continue;
    if (const auto* text = dynamic_cast<const Text*>(graphic)) {
      if (text->GetText().empty()) continue;
      item["text"] = text->GetText();
      item["fontSize"] = text->GetShownFontSize();
      // The size the text asks for after the player's text scale, to compare with the size shown:
      // a font size of 20 at scale 1.5 wants 30.
      item["wantedFontSize"] = text->fontSize * Text::GetSizeScale();
      item["fits"] = text->FitsItsRect();
      item["ink"] = RectJson(text->GetInkRect());
    } else if (const auto* image = dynamic_cast<const Image*>(graphic)) {
      item[image->GetSprite() ? "picture" : "panel"] = true;
      const float w = static_cast<float>(engine::InputState::Get().screenWidth), h = static_cast<float>(engine::InputState::Get().screenHeight);
      // A cover is an image that takes touches and reaches all four screen edges, with half a
      // pixel of tolerance for rounding. On a screen 1080 wide, a rect from 0.4 with width 1079.2
      // ends at 1079.6, past the required 1079.5, and so spans the width.
      if (image->raycastTarget && screen.x <= 0.5f && screen.y <= 0.5f && screen.x + screen.width >= w - 0.5f &&
          screen.y + screen.height >= h - 0.5f) {
        item["cover"] = true;
      }
    } else if (dynamic_cast<const RawImage*>(graphic)) {
      item["picture"] = true;
    }
  }
  if (const ScrollRect* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->IsEnabled()) {
    item["scroll"] = {{"position", scroll->GetPosition()}, {"max", scroll->GetMaxPosition()}};
  }
  // This test must come before the path, rectangle and canvas are added, since with them no item
  // would be empty and plain holders would be listed too.
  if (item.empty()) return Json();
  item["path"] = PathOf(object);
  item["rect"] = RectJson(screen);
  // The key is present just when UiSystem gives a view for the object.
  if (const std::optional<Rect> view = engine::UiSystem::ViewOf(object)) item["view"] = RectJson(*view);
  item["canvas"] = canvas.GetSceneObject().GetName();
  item["scale"] = scale;
  return item;
}

// Walks the tree parent first and appends to one flat array. An inactive object ends the walk for
// its whole subtree, while one that merely shows nothing is skipped and its children are still
// visited.
void CollectShown(const SceneObject& object, const Canvas& canvas, float scale, Json& into) {
  if (!object.IsActiveSelf()) return;
  if (Json item = DescribeShown(object, canvas, scale); !item.is_null()) into.push_back(std::move(item));
  for (const Transform* child : object.GetTransform().GetChildren()) CollectShown(child->GetSceneObject(), canvas, scale, into);
}

Json CmdLayout(Driver& /*driver*/, const Json& /*request*/) {
  Json answer = ScreenMeasures();
  answer["textScale"] = Text::GetSizeScale();
  const auto& input = engine::InputState::Get();
  Json elements = Json::array();
  for (SceneObject* canvasObject : engine::UiSystem::Get().GetCanvases()) {
    const Canvas& canvas = *canvasObject->GetComponent<Canvas>();
    // Each canvas has its own scale, worked out once here from the screen's size and density and
    // passed down unchanged to its elements.
    const float scale = canvas.GetScaleFactor(static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight), input.dpi);
    CollectShown(*canvasObject, canvas, scale, elements);
  }
  answer["elements"] = elements;
  return answer;
}

}  // namespace

// None of these handlers uses the driver or advances a frame, so they describe the scenes as
// earlier commands left them; input still queued has had no effect yet.
std::vector<Driver::Command> LookingCommands() {
  return {
      {"find", CmdFind},
      {"texts", CmdTexts},
      {"tree", CmdTree},
      {"layout", CmdLayout},
  };
}

}  // namespace app
