#include "engine/core/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/InputState.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Graphic.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Text.h"

namespace engine {

namespace {
const StaticState::Reset UI_RESET(StaticState::ENGINE, [] { UiSystem::Get().Reset(); });
}  // namespace

UiSystem& UiSystem::Get() {
  static UiSystem system;
  return system;
}

void UiSystem::SetClickListener(std::function<void()> listener) { Get().clickListener = std::move(listener); }

void UiSystem::Reset() {
  eventSystem = nullptr;
  presses.clear();
  canvases.clear();
  canvasIds.clear();
  focusable.clear();
  waitingFocusable.clear();
  focused = 0;
  wishedFocus = 0;
  focusedRecord = {};
  covered.clear();
  homeArea = 0;
  homeFallback = 0;
  homePending = false;
}

namespace {

Rect AnchoredRect(const RectTransform& rt, const Rect& parent) {
  const float minX = parent.x + rt.anchorMin.x * parent.width;
  const float maxX = parent.x + rt.anchorMax.x * parent.width;
  const float minY = parent.y + rt.anchorMin.y * parent.height;
  const float maxY = parent.y + rt.anchorMax.y * parent.height;
  const float width = (maxX - minX) + rt.sizeDelta.x;
  const float height = (maxY - minY) + rt.sizeDelta.y;
  const float pivotX = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
  const float pivotY = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
  return {pivotX - width * rt.pivot.x, pivotY - height * rt.pivot.y, width, height};
}

struct ChildSize {
  float width;
  float height;
  float flexibleAlong;
};

bool TakesPartInLayout(const SceneObject& child) {
  if (!child.IsActiveSelf() || !child.GetComponent<RectTransform>()) return false;
  const LayoutElement* element = child.GetComponent<LayoutElement>();
  return !(element && element->ignoreLayout);
}

ChildSize PreferredSize(const SceneObject& child, bool vertical) {
  const RectTransform& rt = *child.GetComponent<RectTransform>();
  ChildSize size{rt.sizeDelta.x, rt.sizeDelta.y, 0.0f};
  if (const LayoutElement* element = child.GetComponent<LayoutElement>()) {
    if (element->preferredWidth >= 0) size.width = element->preferredWidth;
    if (element->preferredHeight >= 0) size.height = element->preferredHeight;
    size.flexibleAlong = vertical ? element->flexibleHeight : element->flexibleWidth;
  }
  return size;
}

float ContentLength(const SceneObject& object, const LayoutGroup& group) {
  const bool vertical = group.direction == LayoutDirection::VERTICAL;
  float total = vertical ? group.padding.y + group.padding.w : group.padding.x + group.padding.z;
  int count = 0;
  for (const Transform* child : object.GetTransform().GetChildren()) {
    const SceneObject& childObject = child->GetSceneObject();
    if (!TakesPartInLayout(childObject)) continue;
    const ChildSize size = PreferredSize(childObject, vertical);
    total += vertical ? size.height : size.width;
    ++count;
  }
  if (count > 1) total += group.spacing * static_cast<float>(count - 1);
  return total;
}

// Where along an axis of length free the content starts: 0, half or all of the free space.
float AlignmentShare(TextAnchor anchor, bool vertical) {
  const int index = static_cast<int>(anchor);
  const int part = vertical ? index / 3 : index % 3;
  return static_cast<float>(part) * 0.5f;
}

}  // namespace

void UiSystem::Layout(int screenWidth, int screenHeight) {
  canvases.clear();
  for (SceneObject* root : SceneRegistry::Get().GetRoots()) {
    if (root->IsActiveSelf() && root->GetComponent<Canvas>()) canvases.push_back(root);
  }
  // Insertion sort: stable like the drawing order needs, and without the buffer of a stable sort,
  // so that a frame allocates nothing.
  for (std::size_t i = 1; i < canvases.size(); ++i) {
    SceneObject* canvas = canvases[i];
    const int order = canvas->GetComponent<Canvas>()->sortingOrder;
    std::size_t j = i;
    while (j > 0 && canvases[j - 1]->GetComponent<Canvas>()->sortingOrder > order) {
      canvases[j] = canvases[j - 1];
      --j;
    }
    canvases[j] = canvas;
  }
  canvasIds.clear();
  for (SceneObject* canvasObject : canvases) canvasIds.push_back(canvasObject->GetInstanceId());
  for (SceneObject* canvasObject : canvases) {
    const Canvas& canvas = *canvasObject->GetComponent<Canvas>();
    const float scale = canvas.GetScaleFactor(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    const Rect rect{0, 0, static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
    Mapping mapping;
    mapping.scale = {scale, scale};
    if (RectTransform* rt = canvasObject->GetComponent<RectTransform>()) {
      rt->SetComputedRects(rect, {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    }
    LayoutChildren(*canvasObject, rect, mapping, scale);
  }
  bool captured = false;
  for (SceneObject* canvasObject : canvases) {
    const Canvas* canvas = canvasObject->GetComponent<Canvas>();
    captured |= canvas->capturesInput && canvas->IsEnabled() && canvasObject->IsActiveInHierarchy();
  }
  InputState::Get().SetCapturedByInterface(captured);
  RefreshFocus();
}

void UiSystem::LayoutChildren(SceneObject& object, Rect rect, const Mapping& mapping, float pixelsPerUnit) {
  const LayoutGroup* group = object.GetComponent<LayoutGroup>();
  LayoutAnchoredChildren(object, rect, mapping, pixelsPerUnit, group != nullptr);
  if (!group) return;
  const bool vertical = group->direction == LayoutDirection::VERTICAL;
  if (group->wrap && !vertical) {
    LayoutWrappedRows(object, *group, rect, mapping, pixelsPerUnit);
    return;
  }
  const Rect inner{rect.x + group->padding.x, rect.y + group->padding.y, rect.width - group->padding.x - group->padding.z,
                   rect.height - group->padding.y - group->padding.w};
  const float innerAlong = vertical ? inner.height : inner.width;
  const float innerAcross = vertical ? inner.width : inner.height;
  const bool controlAlong = vertical ? group->controlChildHeight : group->controlChildWidth;
  const bool controlAcross = vertical ? group->controlChildWidth : group->controlChildHeight;
  const bool expandAlong = vertical ? group->expandChildHeight : group->expandChildWidth;
  const bool expandAcross = vertical ? group->expandChildWidth : group->expandChildHeight;

  int count = 0;
  float total = 0.0f;
  float flexible = 0.0f;
  for (Transform* child : object.GetTransform().GetChildren()) {
    const SceneObject& childObject = child->GetSceneObject();
    if (!TakesPartInLayout(childObject)) continue;
    const ChildSize size = PreferredSize(childObject, vertical);
    total += vertical ? size.height : size.width;
    flexible += size.flexibleAlong;
    ++count;
  }
  if (count > 1) total += group->spacing * static_cast<float>(count - 1);
  const float freeSpace = std::max(0.0f, innerAlong - total);
  const bool grow = freeSpace > 0 && (expandAlong || flexible > 0) && controlAlong;
  float at = (vertical ? inner.y : inner.x) + (grow ? 0.0f : freeSpace * AlignmentShare(group->childAlignment, vertical));

  for (Transform* child : object.GetTransform().GetChildren()) {
    SceneObject& childObject = child->GetSceneObject();
    if (!TakesPartInLayout(childObject)) continue;
    const ChildSize size = PreferredSize(childObject, vertical);
    float along = vertical ? size.height : size.width;
    if (grow) along += flexible > 0 ? freeSpace * size.flexibleAlong / flexible : freeSpace / static_cast<float>(count);
    float across = vertical ? size.width : size.height;
    if (controlAcross || expandAcross) across = innerAcross;
    const float acrossStart = (vertical ? inner.x : inner.y) + (innerAcross - across) * AlignmentShare(group->childAlignment, !vertical);
    const Rect childRect = vertical ? Rect{acrossStart, at, across, along} : Rect{at, acrossStart, along, across};
    LayoutElement(childObject, childRect, mapping, pixelsPerUnit);
    at += along + group->spacing;
  }
}

void UiSystem::LayoutAnchoredChildren(SceneObject& object, Rect rect, const Mapping& mapping, float pixelsPerUnit,
                                      bool inGroup) {
  for (Transform* child : object.GetTransform().GetChildren()) {
    SceneObject& childObject = child->GetSceneObject();
    if (inGroup && TakesPartInLayout(childObject)) continue;
    const RectTransform* rt = childObject.GetComponent<RectTransform>();
    LayoutElement(childObject, rt ? AnchoredRect(*rt, rect) : rect, mapping, pixelsPerUnit);
  }
}

void UiSystem::LayoutWrappedRows(SceneObject& object, const LayoutGroup& group, Rect rect, const Mapping& mapping,
                                 float pixelsPerUnit) {
  const Rect inner{rect.x + group.padding.x, rect.y + group.padding.y, rect.width - group.padding.x - group.padding.z,
                   rect.height - group.padding.y - group.padding.w};
  struct Row {
    std::size_t first = 0;  // index into placed
    std::size_t count = 0;
    float width = 0.0f;
    float height = 0.0f;
  };
  std::vector<std::pair<SceneObject*, ChildSize>> placed;
  std::vector<Row> rows;
  for (Transform* child : object.GetTransform().GetChildren()) {
    SceneObject& childObject = child->GetSceneObject();
    if (!TakesPartInLayout(childObject)) continue;
    const ChildSize size = PreferredSize(childObject, false);
    if (rows.empty() || (rows.back().count > 0 && rows.back().width + group.spacing + size.width > inner.width)) {
      rows.push_back({placed.size(), 0, 0.0f, 0.0f});
    }
    Row& row = rows.back();
    row.width += (row.count > 0 ? group.spacing : 0.0f) + size.width;
    row.height = std::max(row.height, size.height);
    ++row.count;
    placed.emplace_back(&childObject, size);
  }
  float block = 0.0f;
  for (const Row& row : rows) block += row.height;
  if (rows.size() > 1) block += group.spacing * static_cast<float>(rows.size() - 1);
  float y = inner.y + std::max(0.0f, inner.height - block) * AlignmentShare(group.childAlignment, true);
  for (const Row& row : rows) {
    float x = inner.x + std::max(0.0f, inner.width - row.width) * AlignmentShare(group.childAlignment, false);
    for (std::size_t i = row.first; i < row.first + row.count; ++i) {
      const auto& [childObject, size] = placed[i];
      LayoutElement(*childObject, {x, y + (row.height - size.height) * 0.5f, size.width, size.height}, mapping, pixelsPerUnit);
      x += size.width + group.spacing;
    }
    y += row.height + group.spacing;
  }
}

void UiSystem::LayoutElement(SceneObject& object, Rect rect, const Mapping& parentMapping, float pixelsPerUnit) {
  if (!object.IsActiveSelf()) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt) {
    if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->fitContent) {
      const float length = ContentLength(object, *group);
      if (group->direction == LayoutDirection::VERTICAL) {
        rect.y += (rect.height - length) * rt->pivot.y;
        rect.height = length;
      } else {
        rect.x += (rect.width - length) * rt->pivot.x;
        rect.width = length;
      }
    }
  }
  const Vec3 localScale = object.GetTransform().GetLocalScale();
  const Vec2 scale{localScale.x, localScale.y};
  const Vec2 pivotPoint = rt ? Vec2{rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y} : rect.Center();
  Mapping mapping;
  mapping.scale = parentMapping.scale * scale;
  mapping.offset = parentMapping.scale * (pivotPoint * (Vec2(1.0f) - scale)) + parentMapping.offset;
  if (rt) {
    const Vec2 a = mapping.Apply({rect.x, rect.y});
    const Vec2 b = mapping.Apply({rect.x + rect.width, rect.y + rect.height});
    rt->SetComputedRects(rect, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
  LayoutChildren(object, rect, mapping, pixelsPerUnit);
}

void UiSystem::CollectHits(SceneObject& object, Vec2 position, std::vector<RaycastResult>& hits) const {
  if (!object.IsActiveSelf()) return;
  const Graphic* graphic = object.GetComponent<Graphic>();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (graphic && rt && graphic->raycastTarget && graphic->IsEnabled() && rt->GetScreenRect().Contains(position)) {
    hits.push_back({&object});
  }
  for (Transform* child : object.GetTransform().GetChildren()) CollectHits(child->GetSceneObject(), position, hits);
}

bool UiSystem::IsLive(std::size_t canvas) const {
  return canvas < canvasIds.size() && LookupObject(canvasIds[canvas]) == canvases[canvas];
}

void UiSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const {
  results.clear();
  // Canvases are kept in drawing order; the last drawn is hit first.
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (!IsLive(i) || !canvases[i]->IsActiveInHierarchy()) continue;
    std::vector<RaycastResult> inCanvas;
    CollectHits(*canvases[i], screenPosition, inCanvas);
    results.insert(results.end(), inCanvas.rbegin(), inCanvas.rend());
  }
}

Selectable* UiSystem::ControlAt(Vec2 position) const {
  std::vector<RaycastResult> hits;
  RaycastAll(position, hits);
  if (hits.empty()) return nullptr;
  Selectable* control = hits.front().sceneObject->GetComponentInParent<Selectable>();
  return control && control->interactable && control->IsActiveAndEnabled() ? control : nullptr;
}

namespace {

// The last element in pre-order under the position, which is the one drawn on top.
SceneObject* LastHit(SceneObject& object, Vec2 position) {
  if (!object.IsActiveSelf()) return nullptr;
  const auto& children = object.GetTransform().GetChildren();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (SceneObject* hit = LastHit((*child)->GetSceneObject(), position)) return hit;
  }
  const Graphic* graphic = object.GetComponent<Graphic>();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (graphic && rt && graphic->raycastTarget && graphic->IsEnabled() && rt->GetScreenRect().Contains(position)) return &object;
  return nullptr;
}

Vec2 CenterOf(const Selectable& control) {
  const RectTransform* rt = control.GetSceneObject().GetComponent<RectTransform>();
  return rt ? rt->GetScreenRect().Center() : Vec2{0.0f};
}

// Reading order: rows from the top (centres within half a control's height share a row), then
// from the left.
bool ReadsBefore(const Selectable& a, const Selectable& b) {
  const Vec2 ca = CenterOf(a), cb = CenterOf(b);
  const RectTransform* ra = a.GetSceneObject().GetComponent<RectTransform>();
  const RectTransform* rb = b.GetSceneObject().GetComponent<RectTransform>();
  const float rowTolerance = 0.5f * std::min(ra->GetScreenRect().height, rb->GetScreenRect().height);
  if (std::abs(ca.y - cb.y) > rowTolerance) return ca.y < cb.y;
  return ca.x < cb.x;
}

// A control straight in the direction counts its distance; one off to the side counts the offset
// twice, so that the focus follows rows and columns before diagonals.
constexpr float SIDEWAYS_WEIGHT = 2.0f;
// Centres closer than this along the direction are beside, not ahead.
constexpr float MIN_STEP_PIXELS = 1.0f;

}  // namespace

Selectable* UiSystem::TopmostControlAt(Vec2 position) const {
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (!IsLive(i) || !canvases[i]->IsActiveInHierarchy()) continue;
    if (SceneObject* hit = LastHit(*canvases[i], position)) return hit->GetComponentInParent<Selectable>();
  }
  return nullptr;
}

SceneObject* UiSystem::CoverOf(const Selectable& control) const {
  if (!control.GetSceneObject().GetComponent<RectTransform>()) return nullptr;
  const Vec2 centre = CenterOf(control);
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (!IsLive(i) || !canvases[i]->IsActiveInHierarchy()) continue;
    SceneObject* hit = LastHit(*canvases[i], centre);
    if (!hit) continue;
    return hit->GetComponentInParent<Selectable>() == &control ? nullptr : hit;
  }
  return nullptr;
}

void UiSystem::CollectFocusable(SceneObject& object, bool waiting) {
  if (!object.IsActiveSelf()) return;
  if (Selectable* control = object.GetComponent<Selectable>();
      control && control->focusable && control->interactable && control->IsEnabled() && object.GetComponent<RectTransform>() &&
      TopmostControlAt(CenterOf(*control)) == control) {
    focusable.push_back(control->GetInstanceId());
    if (waiting) waitingFocusable.push_back(control->GetInstanceId());
  }
  for (Transform* child : object.GetTransform().GetChildren()) CollectFocusable(child->GetSceneObject(), waiting);
}

void UiSystem::RefreshFocus() {
  focusable.clear();
  waitingFocusable.clear();
  if (eventSystem) {
    for (SceneObject* canvas : canvases) {
      if (canvas->IsActiveInHierarchy()) CollectFocusable(*canvas, canvas->GetComponent<Canvas>()->focusWaitsForArrows);
    }
  }
  if (Selectable* wished = Focusable(wishedFocus)) {
    wishedFocus = 0;
    FocusOn(*wished);
    return;
  }
  if (homePending) {
    if (Selectable* home = Home()) {
      homePending = false;
      FocusOn(*home);
      return;
    }
  }
  if (Selectable* kept = Focusable(focused)) {
    KeepRecord(*kept);
    return;
  }
  Selectable* next = FocusAfterLoss();
  if (next) {
    FocusOn(*next);
  } else {
    focused = 0;
  }
}

bool UiSystem::CanTake(ObjectId id) const {
  return id != 0 && std::find(focusable.begin(), focusable.end(), id) != focusable.end();
}

Selectable* UiSystem::Focusable(ObjectId id) const {
  return CanTake(id) ? static_cast<Selectable*>(ObjectRegistry::Get().Lookup(id)) : nullptr;
}

void UiSystem::FocusOn(Selectable& control) {
  focused = control.GetInstanceId();
  if (focusedRecord.control != focused) focusedRecord = RecordOf(control);
  // A control back in front is no longer waiting.
  covered.erase(std::remove_if(covered.begin(), covered.end(), [&](const FocusRecord& r) { return r.control == focused; }),
                covered.end());
}

namespace {
const Text* FirstText(const Selectable& control) { return control.GetSceneObject().GetComponentInChildren<Text>(true); }

// Names from the top level down, as the driver reports paths.
std::string PathOf(const SceneObject& object) {
  std::string path = object.GetName();
  for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) path = at->GetName() + "/" + path;
  return path;
}

bool IsBelow(const SceneObject& object, ObjectId ancestor) {
  for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) {
    if (at->GetSceneObject().GetInstanceId() == ancestor) return true;
  }
  return false;
}

// How many controls that lost the focus to a popup or a video are remembered (popups over popups).
constexpr std::size_t MAX_COVERED = 8;
}  // namespace

UiSystem::FocusRecord UiSystem::RecordOf(const Selectable& control) {
  FocusRecord record;
  const SceneObject& object = control.GetSceneObject();
  record.control = control.GetInstanceId();
  record.name = object.GetName();
  record.path = PathOf(object);
  if (const Text* text = FirstText(control)) record.text = text->GetText();
  for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) {
    record.ancestors.push_back(at->GetSceneObject().GetInstanceId());
  }
  record.centre = CenterOf(control);
  return record;
}

void UiSystem::KeepRecord(const Selectable& control) {
  if (focusedRecord.control != control.GetInstanceId()) {
    focusedRecord = RecordOf(control);
    return;
  }
  focusedRecord.centre = CenterOf(control);
  // Compared first, so that a frame with an unchanged text allocates nothing.
  if (const Text* text = FirstText(control); text && text->GetText() != focusedRecord.text) focusedRecord.text = text->GetText();
}

Selectable* UiSystem::FocusAfterLoss() {
  auto* lost = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(focused));
  // Covered by a popup or a video: remembered, and the newly shown controls take the focus.
  if (lost && lost->focusable && lost->interactable && lost->IsActiveAndEnabled() &&
      lost->GetSceneObject().GetComponent<RectTransform>()) {
    if (covered.size() == MAX_COVERED) covered.erase(covered.begin());
    covered.push_back(focusedRecord);
    return FirstInReadingOrder();
  }
  const bool gone = focused != 0;
  if (gone) {
    if (Selectable* copy = Resolve(focusedRecord)) return copy;
  }
  for (std::size_t i = covered.size(); i-- > 0;) {
    if (Selectable* back = Resolve(covered[i])) {
      covered.erase(covered.begin() + static_cast<std::ptrdiff_t>(i), covered.end());
      return back;
    }
  }
  if (gone) {
    if (Selectable* near = NearestTo(focusedRecord)) return near;
  }
  if (Selectable* home = Home()) return home;
  return FirstInReadingOrder();
}

Selectable* UiSystem::Resolve(const FocusRecord& record) const {
  if (Selectable* same = Focusable(record.control)) return same;
  if (record.path.empty()) return nullptr;
  for (ObjectId id : focusable) {
    auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(id));
    if (!control) continue;
    const SceneObject& object = control->GetSceneObject();
    if (object.GetName() != record.name) continue;
    const Text* text = FirstText(*control);
    if ((text ? text->GetText() : std::string()) != record.text || PathOf(object) != record.path) continue;
    // Rebuilt under the same panel: one of its parents is one of the record's.
    for (ObjectId ancestor : record.ancestors) {
      if (IsBelow(object, ancestor)) return control;
    }
  }
  return nullptr;
}

Selectable* UiSystem::NearestTo(const FocusRecord& record) const {
  for (ObjectId ancestor : record.ancestors) {
    auto* panel = static_cast<SceneObject*>(ObjectRegistry::Get().Lookup(ancestor));
    // A panel rebuilt with the control: its parent holds the new one.
    if (!panel || panel->IsMarkedForDestroy()) continue;
    // The control went with its popup or screen.
    if (!panel->IsActiveInHierarchy()) return nullptr;
    Selectable* best = nullptr;
    float bestDistance = 0.0f;
    for (ObjectId id : focusable) {
      auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(id));
      if (!control || !IsBelow(control->GetSceneObject(), ancestor)) continue;
      const Vec2 offset = CenterOf(*control) - record.centre;
      const float distance = offset.x * offset.x + offset.y * offset.y;
      if (!best || distance < bestDistance) {
        best = control;
        bestDistance = distance;
      }
    }
    if (best) return best;
  }
  return nullptr;
}

Selectable* UiSystem::Home() const {
  if (auto* area = static_cast<SceneObject*>(ObjectRegistry::Get().Lookup(homeArea))) {
    for (Transform* child : area->GetTransform().GetChildren()) {
      const SceneObject& object = child->GetSceneObject();
      // The entries of an earlier showing go at the end of the frame.
      if (object.IsMarkedForDestroy() || !object.IsActiveSelf()) continue;
      if (const Selectable* control = object.GetComponent<Selectable>()) {
        if (Selectable* home = Focusable(control->GetInstanceId())) return home;
      }
    }
  }
  return Focusable(homeFallback);
}

Selectable* UiSystem::FirstInReadingOrder(bool includeWaiting) const {
  Selectable* first = nullptr;
  for (ObjectId id : focusable) {
    if (!includeWaiting && std::find(waitingFocusable.begin(), waitingFocusable.end(), id) != waitingFocusable.end()) continue;
    auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(id));
    if (control && (!first || ReadsBefore(*control, *first))) first = control;
  }
  return first;
}

Selectable* UiSystem::GetFocused() const {
  if (focused == 0) return nullptr;
  auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(focused));
  return control && control->IsActiveAndEnabled() && control->interactable ? control : nullptr;
}

void UiSystem::SetFocused(Selectable* control) {
  wishedFocus = control ? control->GetInstanceId() : 0;
}

void UiSystem::SetHome(Transform* area, Selectable* fallback) {
  homeArea = area ? area->GetSceneObject().GetInstanceId() : 0;
  homeFallback = fallback ? fallback->GetInstanceId() : 0;
  homePending = true;
  covered.clear();
}

void UiSystem::MoveFocus(Vec2 direction) {
  Selectable* from = GetFocused();
  if (!from) return;
  const Vec2 start = CenterOf(*from);
  Selectable* best = nullptr;
  float bestCost = 0.0f;
  for (ObjectId id : focusable) {
    // The list is the one of the last layout; a control destroyed since is skipped.
    auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(id));
    if (!control || control == from || !control->IsActiveAndEnabled()) continue;
    const Vec2 offset = CenterOf(*control) - start;
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    if (ahead < MIN_STEP_PIXELS) continue;
    const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
    const float cost = ahead + SIDEWAYS_WEIGHT * sideways;
    if (!best || cost < bestCost) {
      best = control;
      bestCost = cost;
    }
  }
  if (best) FocusOn(*best);
}

void UiSystem::ProcessNavigation() {
  InputState& input = InputState::Get();
  static constexpr struct {
    KeyCode key;
    Vec2 direction;
  } MOVES[] = {{KeyCode::LEFT, {-1, 0}}, {KeyCode::RIGHT, {1, 0}}, {KeyCode::UP, {0, -1}}, {KeyCode::DOWN, {0, 1}}};
  if (!GetFocused()) {
    // Only controls that wait for an arrow can be unframed here (anywhere else the first takes
    // the focus): the first arrow frames the first of them.
    Selectable* first = FirstInReadingOrder(true);
    if (!first) return;
    for (const auto& move : MOVES) {
      if (!input.GetKeyDown(move.key)) continue;
      FocusOn(*first);
      input.ConsumeKeyDown(move.key);
    }
    return;
  }
  for (const auto& move : MOVES) {
    if (!input.GetKeyDown(move.key)) continue;
    // A control that leaves Left and Right to its screen neither moves nor takes them.
    if (const Selectable* from = GetFocused(); from && move.direction.x != 0 && from->navigation == Navigation::VERTICAL) continue;
    MoveFocus(move.direction);
    // The player chose: a home still waiting for its list no longer takes the focus.
    homePending = false;
    input.ConsumeKeyDown(move.key);
  }
  bool confirmed = false;
  for (KeyCode confirm : {KeyCode::RETURN, KeyCode::SPACE}) {
    if (!input.GetKeyDown(confirm)) continue;
    input.ConsumeKeyDown(confirm);
    confirmed = true;
  }
  // Both keys at once are one press.
  if (Selectable* control = GetFocused(); confirmed && control) Click(*control);
}

bool UiSystem::IsPointerOverElement(int pointerId) const {
  for (const Touch& touch : InputState::Get().GetTouches()) {
    if (touch.fingerId != pointerId) continue;
    std::vector<RaycastResult> hits;
    RaycastAll(touch.position, hits);
    return !hits.empty();
  }
  return false;
}

void UiSystem::Click(Selectable& control) {
  // The control acted on holds the focus, so that it (or what replaces it) keeps it afterwards.
  if (control.focusable && control.interactable) {
    focused = control.GetInstanceId();
    if (focusedRecord.control != focused) focusedRecord = RecordOf(control);
  }
  control.OnPointerClick();
  if (clickListener) clickListener();
}

void UiSystem::ProcessPointers() {
  for (const Touch& touch : InputState::Get().GetTouches()) {
    if (touch.phase == TouchPhase::BEGAN) {
      if (!eventSystem) continue;
      if (Selectable* control = ControlAt(touch.position)) {
        control->SetPressed(true);
        presses.push_back({touch.fingerId, control->GetInstanceId()});
      }
      continue;
    }
    if (touch.phase != TouchPhase::ENDED && touch.phase != TouchPhase::CANCELED) continue;
    auto press = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.pointerId == touch.fingerId; });
    if (press == presses.end()) continue;
    auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(press->control));
    presses.erase(press);
    if (!control) continue;
    control->SetPressed(false);
    if (touch.phase == TouchPhase::ENDED && eventSystem && ControlAt(touch.position) == control) Click(*control);
  }
}

}  // namespace engine

float Canvas::GetScaleFactor(float screenWidth, float screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  const float byWidth = std::log2(screenWidth / referenceResolution.x);
  const float byHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

EventSystem* EventSystem::GetCurrent() { return engine::UiSystem::Get().GetEventSystem(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return engine::UiSystem::Get().IsPointerOverElement(pointerId); }

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const {
  engine::UiSystem::Get().RaycastAll(screenPosition, results);
}

Selectable* EventSystem::GetSelected() const { return engine::UiSystem::Get().GetFocused(); }

void EventSystem::SetSelected(Selectable* control) { engine::UiSystem::Get().SetFocused(control); }

void EventSystem::SetHome(Transform* area, Selectable* fallback) { engine::UiSystem::Get().SetHome(area, fallback); }

void EventSystem::OnEnable() { engine::UiSystem::Get().SetEventSystem(this); }

void EventSystem::OnDisable() {
  if (engine::UiSystem::Get().GetEventSystem() == this) engine::UiSystem::Get().SetEventSystem(nullptr);
}

unsigned ImmediateGui::HotControl() { return 0; }
