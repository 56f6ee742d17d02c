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
#include "platform/ScrollRect.h"
#include "platform/StaticState.h"
#include "platform/Text.h"

namespace engine {

namespace {
const StaticState::Reset UI_RESET(StaticState::ENGINE, [] { UiSystem::Get().Reset(); });
float textSizeScale = 1.0f;
}  // namespace

UiSystem& UiSystem::Get() {
  static UiSystem system;
  return system;
}

// Reset leaves the listener in place.
void UiSystem::SetClickListener(std::function<void()> listener) { Get().clickListener = std::move(listener); }

void UiSystem::Reset() {
  eventSystem = nullptr;
  presses.clear();
  drags.clear();
  canvases.clear();
  canvasIds.clear();
  focusable.clear();
  waitingFocusable.clear();
  focused = 0;
  wishedFocus = 0;
  layout.Reset();
  textSizeScale = 1.0f;
  focusedRecord = {};
  covered.clear();
  homeArea = 0;
  homeFallback = 0;
  homePending = false;
}

void UiSystem::OpenFonts(const std::string& assetDir) { layout.OpenFonts(assetDir); }

void UiSystem::Layout(int screenWidth, int screenHeight) {
  layout.BeginPass();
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
  const InputState& input = InputState::Get();
  const Rect safe = input.GetSafeArea();
  for (SceneObject* canvasObject : canvases) {
    const Canvas& canvas = *canvasObject->GetComponent<Canvas>();
    const float scale = canvas.GetScaleFactor(static_cast<float>(screenWidth), static_cast<float>(screenHeight), input.dpi);
    // The canvas covers the screen; what it holds keeps to the safe area, but for covers.
    const Rect whole{0, 0, static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
    const Rect rect{safe.x / scale, safe.y / scale, safe.width / scale, safe.height / scale};
    if (RectTransform* rt = canvasObject->GetComponent<RectTransform>()) {
      rt->SetComputedRects(whole, {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    }
    layout.LayOutCanvas(*canvasObject, rect, whole, scale);
  }
  bool captured = false;
  for (SceneObject* canvasObject : canvases) {
    const Canvas* canvas = canvasObject->GetComponent<Canvas>();
    captured |= canvas->capturesInput && canvas->IsEnabled() && canvasObject->IsActiveInHierarchy();
  }
  InputState::Get().SetCapturedByInterface(captured);
  RefreshFocus();
  layout.EndPass();
}

namespace {

// What a scroll view holds is hit only inside its view.
bool CutsOff(const SceneObject& object, Vec2 position) {
  const ScrollRect* scroll = object.GetComponent<ScrollRect>();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  return scroll && scroll->IsEnabled() && rt && !rt->GetScreenRect().Contains(position);
}

bool IsHitAt(const SceneObject& object, Vec2 position) {
  const Graphic* graphic = object.GetComponent<Graphic>();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  return graphic && rt && graphic->raycastTarget && graphic->IsEnabled() && rt->GetScreenRect().Contains(position);
}

}  // namespace

void UiSystem::CollectHits(SceneObject& object, Vec2 position, std::vector<RaycastResult>& hits) const {
  if (!object.IsActiveSelf()) return;
  if (IsHitAt(object, position)) hits.push_back({&object});
  if (CutsOff(object, position)) return;
  for (Transform* child : object.GetTransform().GetChildren()) CollectHits(child->GetSceneObject(), position, hits);
}

// A canvas may be destroyed after the layout, leaving its pointer stale. The pointer is only
// compared here, not followed, so callers ask this before they use it.
bool UiSystem::IsLive(std::size_t canvas) const {
  return canvas < canvasIds.size() && LookupObject(canvasIds[canvas]) == canvases[canvas];
}

std::vector<SceneObject*> UiSystem::GetCanvases() const {
  std::vector<SceneObject*> live;
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    if (IsLive(i) && canvases[i]->IsActiveInHierarchy()) live.push_back(canvases[i]);
  }
  return live;
}

void UiSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const {
  results.clear();
  // Canvases are kept in drawing order; the last drawn is hit first.
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (!IsLive(i) || !canvases[i]->IsActiveInHierarchy()) continue;
    std::vector<RaycastResult> inCanvas;
    CollectHits(*canvases[i], screenPosition, inCanvas);
    // Each canvas is collected in drawing order and added in reverse, so the first result is the
    // topmost element on the screen.
    results.insert(results.end(), inCanvas.rbegin(), inCanvas.rend());
  }
}

// Only the topmost element counts. A touch on a button's label finds the button above it in the
// tree, while a graphic that takes touches and belongs to no control blocks what lies beneath it.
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
  if (!CutsOff(object, position)) {
    const auto& children = object.GetTransform().GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (SceneObject* hit = LastHit((*child)->GetSceneObject(), position)) return hit;
    }
  }
  return IsHitAt(object, position) ? &object : nullptr;
}

// The last thing drawn at the position that the wheel or a drag would move: a scroll view
// holding the position, or an element hit tests consider (then the scroll view it lies in, if
// any: none when a dialog's cover lies over the view).
const SceneObject* LastScrollable(const SceneObject& object, Vec2 position, bool& found) {
  if (!object.IsActiveSelf()) return nullptr;
  if (!CutsOff(object, position)) {
    const auto& children = object.GetTransform().GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      const SceneObject* hit = LastScrollable((*child)->GetSceneObject(), position, found);
      if (found) return hit;
    }
  }
  const ScrollRect* scroll = object.GetComponent<ScrollRect>();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (scroll && scroll->IsEnabled() && rt && rt->GetScreenRect().Contains(position)) {
    found = true;
    return &object;
  }
  if (IsHitAt(object, position)) {
    found = true;
    const ScrollRect* above = object.GetTransform().GetParent() ? object.GetTransform().GetParent()->GetSceneObject().GetComponentInParent<ScrollRect>() : nullptr;
    return above && above->IsEnabled() ? &above->GetSceneObject() : nullptr;
  }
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
// A control brought into a scroll view by the keys keeps this far from its edge (canvas units).
constexpr float SCROLL_MARGIN = 16.0f;
// What one notch of the wheel scrolls, in canvas units, and the share of the view Up or Down
// scroll where no control lies that way.
constexpr float WHEEL_STEP = 90.0f;
constexpr float KEY_SCROLL_SHARE = 0.6f;
// A finger moved this far (and at least a few pixels) scrolls instead of pressing what it landed on.
constexpr float DRAG_MILLIMETRES = 2.5f;
constexpr float MIN_DRAG_PIXELS = 6.0f;

// The scroll view the object lies in (the nearest one above it), or nullptr.
ScrollRect* ScrollAbove(const SceneObject& object) {
  const Transform* parent = object.GetTransform().GetParent();
  ScrollRect* scroll = parent ? parent->GetSceneObject().GetComponentInParent<ScrollRect>() : nullptr;
  return scroll && scroll->IsEnabled() ? scroll : nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  return {left, top, std::max(0.0f, std::min(a.x + a.width, b.x + b.width) - left), std::max(0.0f, std::min(a.y + a.height, b.y + b.height) - top)};
}

// Pixels per canvas unit of a scroll view: its rectangle on the screen over its rectangle in units.
float PixelsPerUnit(const ScrollRect& scroll) {
  const RectTransform* rt = scroll.GetSceneObject().GetComponent<RectTransform>();
  return rt && rt->GetCanvasRect().height > 0 ? rt->GetScreenRect().height / rt->GetCanvasRect().height : 1.0f;
}

}  // namespace

std::optional<Rect> UiSystem::ViewOf(const SceneObject& object) {
  std::optional<Rect> view;
  for (const ScrollRect* scroll = ScrollAbove(object); scroll; scroll = ScrollAbove(scroll->GetSceneObject())) {
    const Rect rect = scroll->GetSceneObject().GetComponent<RectTransform>()->GetScreenRect();
    view = view ? Intersect(*view, rect) : rect;
  }
  return view;
}

ScrollRect* UiSystem::ScrollViewAt(Vec2 position) const {
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (!IsLive(i) || !canvases[i]->IsActiveInHierarchy()) continue;
    bool found = false;
    const SceneObject* view = LastScrollable(*canvases[i], position, found);
    if (found) return view ? view->GetComponent<ScrollRect>() : nullptr;
  }
  return nullptr;
}

void UiSystem::ScrollIntoView(const Selectable& control) {
  const RectTransform* item = control.GetSceneObject().GetComponent<RectTransform>();
  if (!item) return;
  Rect wanted = item->GetCanvasRect();
  for (ScrollRect* scroll = ScrollAbove(control.GetSceneObject()); scroll; scroll = ScrollAbove(scroll->GetSceneObject())) {
    const Rect view = scroll->GetSceneObject().GetComponent<RectTransform>()->GetCanvasRect();
    float by = 0.0f;
    if (wanted.y < view.y) {
      by = wanted.y - view.y - SCROLL_MARGIN;
    } else if (wanted.y + wanted.height > view.y + view.height) {
      // A control taller than the view shows its top.
      by = std::min(wanted.y + wanted.height - (view.y + view.height) + SCROLL_MARGIN, wanted.y - view.y);
    }
    scroll->ScrollBy(by);
    wanted = view;  // an outer view brings this one into sight
  }
}

// Unlike ControlAt, this also returns controls that are disabled or not interactable, since it
// only answers what lies on top. A topmost element without a control gives null and hides the
// controls below.
Selectable* UiSystem::TopmostControlAt(Vec2 position) const {
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (!IsLive(i) || !canvases[i]->IsActiveInHierarchy()) continue;
    if (SceneObject* hit = LastHit(*canvases[i], position)) return hit->GetComponentInParent<Selectable>();
  }
  return nullptr;
}

bool UiSystem::CanBePressed(const Selectable& control) const {
  const Vec2 centre = CenterOf(control);
  if (TopmostControlAt(centre) == &control) return true;
  // Scrolled out of its view: it can be pressed once the view brings it in, if nothing covers
  // the view where it would show.
  const ScrollRect* scroll = ScrollAbove(control.GetSceneObject());
  if (!scroll) return false;
  const Rect view = scroll->GetSceneObject().GetComponent<RectTransform>()->GetScreenRect();
  if (view.Contains(centre)) return false;
  const Vec2 inside{std::clamp(centre.x, view.x, view.x + view.width - 1.0f), std::clamp(centre.y, view.y, view.y + view.height - 1.0f)};
  return ScrollViewAt(inside) == scroll;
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
      CanBePressed(*control)) {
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
    ScrollIntoView(*wished);
    return;
  }
  if (homePending) {
    if (Selectable* home = Home()) {
      homePending = false;
      FocusOn(*home);
      ScrollIntoView(*home);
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

// Checks the control again, because it may have been destroyed or switched off since the last
// layout.
Selectable* UiSystem::GetFocused() const {
  if (focused == 0) return nullptr;
  auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(focused));
  return control && control->IsActiveAndEnabled() && control->interactable ? control : nullptr;
}

// Records a wish that the next RefreshFocus takes up; the current focus does not change here. Null
// withdraws a pending wish.
void UiSystem::SetFocused(Selectable* control) {
  wishedFocus = control ? control->GetInstanceId() : 0;
}

void UiSystem::SetHome(Transform* area, Selectable* fallback) {
  homeArea = area ? area->GetSceneObject().GetInstanceId() : 0;
  homeFallback = fallback ? fallback->GetInstanceId() : 0;
  homePending = true;
  covered.clear();
}

bool UiSystem::MoveFocus(Vec2 direction) {
  Selectable* from = GetFocused();
  if (!from) return false;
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
  if (!best) return false;
  FocusOn(*best);
  ScrollIntoView(*best);
  return true;
}

void UiSystem::ScrollWithoutFocus(float direction) {
  // The view of the focused control, or the one in front at the middle of the screen.
  ScrollRect* scroll = GetFocused() ? ScrollAbove(GetFocused()->GetSceneObject()) : nullptr;
  if (!scroll) {
    for (std::size_t i = canvases.size(); !scroll && i-- > 0;) {
      if (!IsLive(i) || !canvases[i]->IsActiveInHierarchy()) continue;
      std::vector<ScrollRect*> views;
      canvases[i]->GetComponentsInChildren<ScrollRect>(views);
      for (auto view = views.rbegin(); view != views.rend() && !scroll; ++view) {
        const RectTransform* rt = (*view)->GetSceneObject().GetComponent<RectTransform>();
        if ((*view)->IsActiveAndEnabled() && (*view)->CanScroll() && rt && ScrollViewAt(rt->GetScreenRect().Center()) == *view) scroll = *view;
      }
    }
  }
  if (!scroll) return;
  const RectTransform* rt = scroll->GetSceneObject().GetComponent<RectTransform>();
  scroll->ScrollBy(direction * KEY_SCROLL_SHARE * rt->GetCanvasRect().height);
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
    // Up and Down with no control that way read on in a scroll view.
    if (!MoveFocus(move.direction) && move.direction.y != 0) ScrollWithoutFocus(move.direction.y);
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

// An id that matches no current touch gives false.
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

void UiSystem::ProcessWheel() {
  if (!eventSystem) return;
  for (const InputState::Wheel& wheel : InputState::Get().GetWheels()) {
    if (ScrollRect* scroll = ScrollViewAt(wheel.position)) scroll->ScrollBy(-wheel.steps * WHEEL_STEP);
  }
}

bool UiSystem::FollowDrag(const Touch& touch) {
  auto drag = std::find_if(drags.begin(), drags.end(), [&](const Drag& d) { return d.pointerId == touch.fingerId; });
  if (touch.phase == TouchPhase::BEGAN) {
    if (drag != drags.end()) drags.erase(drag);
    if (ScrollRect* scroll = ScrollViewAt(touch.position); scroll && eventSystem) {
      drags.push_back({touch.fingerId, scroll->GetInstanceId(), touch.position.y, touch.position.y, false});
    }
    return false;
  }
  if (drag == drags.end()) return false;
  auto* scroll = static_cast<ScrollRect*>(ObjectRegistry::Get().Lookup(drag->scroll));
  if (touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELED || !scroll) {
    const bool dragged = drag->dragging;
    drags.erase(drag);
    return dragged;
  }
  const float threshold = std::max(MIN_DRAG_PIXELS, InputState::Get().dpi / 25.4f * DRAG_MILLIMETRES);
  if (!drag->dragging && std::abs(touch.position.y - drag->startY) >= threshold) {
    drag->dragging = true;
    // The finger scrolls now: what it landed on is not pressed.
    auto press = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.pointerId == touch.fingerId; });
    if (press != presses.end()) {
      if (auto* control = static_cast<Selectable*>(ObjectRegistry::Get().Lookup(press->control))) control->SetPressed(false);
      presses.erase(press);
    }
  }
  if (drag->dragging) scroll->ScrollBy((drag->lastY - touch.position.y) / PixelsPerUnit(*scroll));
  drag->lastY = touch.position.y;
  return drag->dragging;
}

void UiSystem::ProcessPointers() {
  ProcessWheel();
  for (const Touch& touch : InputState::Get().GetTouches()) {
    FollowDrag(touch);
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

float Canvas::GetScaleFactor(float screenWidth, float screenHeight, float dpi) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  const float byWidth = std::log2(screenWidth / referenceResolution.x);
  const float byHeight = std::log2(screenHeight / referenceResolution.y);
  const float fitted = std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
  if (!(dpi > 0.0f) || !(smallestControl > 0.0f) || !(fingerMillimetres > 0.0f)) return fitted;
  constexpr float MILLIMETRES_PER_INCH = 25.4f;
  return std::max(fitted, dpi / MILLIMETRES_PER_INCH * fingerMillimetres / smallestControl);
}

float Text::GetSizeScale() { return engine::textSizeScale; }
void Text::SetSizeScale(float scale) { engine::textSizeScale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f; }

EventSystem* EventSystem::GetCurrent() { return engine::UiSystem::Get().GetEventSystem(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return engine::UiSystem::Get().IsPointerOverElement(pointerId); }

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const {
  engine::UiSystem::Get().RaycastAll(screenPosition, results);
}

Selectable* EventSystem::GetSelected() const { return engine::UiSystem::Get().GetFocused(); }

void EventSystem::SetSelected(Selectable* control) { engine::UiSystem::Get().SetFocused(control); }

void EventSystem::SetHome(Transform* area, Selectable* fallback) { engine::UiSystem::Get().SetHome(area, fallback); }

// The event system enabled last becomes the current one.
void EventSystem::OnEnable() { engine::UiSystem::Get().SetEventSystem(this); }

void EventSystem::OnDisable() {
  // Steps down only if it is still the current one, so disabling an older event system does not
  // remove its successor.
  if (engine::UiSystem::Get().GetEventSystem() == this) engine::UiSystem::Get().SetEventSystem(nullptr);
}

unsigned ImmediateGui::HotControl() { return 0; }
