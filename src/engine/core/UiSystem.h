#pragma once
// The interface model: lays out every canvas (anchors, pivots, layout groups, scales), answers
// hit tests topmost first, and routes pointers to controls (press on landing, click on lifting
// over the same control). The window draws what this lays out, so a tap lands where the player
// sees the control, with or without a window.
//
// Keys and controllers reach the same controls through the focus: one of the controls a pointer
// could press now (active, interactable, focusable, and the topmost element at its centre, so a
// dialog hides the screen behind it) holds it; the arrow keys (a controller's d-pad) move it to
// the nearest control in that direction (Up and Down only from a control whose navigation is
// VERTICAL: Left and Right are then the screen's own), Return or Space (a controller's A) clicks it. A screen
// needs nothing but its buttons for that. Escape (a controller's B) stays the game's back key.
//
// The focus stays where the player is. A control clicked (by a key, a pointer or the driver)
// takes it. When the control holding it is covered (a popup or a video over it), it is
// remembered, and it takes the focus back once it can; when it is gone (its screen rebuilt, its
// popup closed), the focus goes to its copy (a control of the same path and text, rebuilt under
// the same parents), else to a remembered control, else to its nearest neighbour on the panels
// it was on, else to the screen's home (its first choice), and only then to the first control
// in reading order. The controls of a canvas whose focus waits for the arrows (a video's) never
// take it by themselves: nothing is framed there until an arrow key frames the first of them.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/UiLayout.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"
#include "platform/Selectable.h"

class LayoutGroup;
class ScrollRect;

namespace engine {

class UiSystem {
 public:
  static UiSystem& Get();

  // Computes the rectangles of every interface element of the loaded scenes.
  void Layout(int screenWidth, int screenHeight);
  // The canvases as the last layout placed them, in drawing order, those still there and active.
  std::vector<SceneObject*> GetCanvases() const;
  // Every element under the position that hit tests consider, topmost first.
  void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const;
  // Presses and clicks for this frame's touches (input step of the frame).
  void ProcessPointers();
  // Moves or clicks the focus for this frame's arrow, Return and Space presses (input step, after
  // the pointers). A key the focus used is taken from the game for this frame.
  void ProcessNavigation();
  // The control that holds the focus, or nullptr when no control can take it.
  Selectable* GetFocused() const;
  // Gives the focus to a control; it takes it at the next layout in which it can be pressed.
  void SetFocused(Selectable* control);
  // A screen being shown: its home is the first direct child of area (if given) that can take
  // the focus, else fallback. The home takes the focus at the next layout in which it can (a
  // list filled later, a popup over the screen closed), unless the player moves the focus first,
  // and again whenever the focus has nowhere better to go. The remembered controls are dropped.
  void SetHome(Transform* area, Selectable* fallback);
  bool IsPointerOverElement(int pointerId) const;
  // The scroll view the wheel or a finger at the position would move (none under a dialog's
  // cover), or nullptr.
  ScrollRect* ScrollViewAt(Vec2 position) const;
  // The part of the screen an object in a scroll view shows in (its views' rectangles, cut by one
  // another); nothing for an object outside any.
  static std::optional<Rect> ViewOf(const SceneObject& object);

  void SetEventSystem(EventSystem* system) { eventSystem = system; }
  EventSystem* GetEventSystem() const { return eventSystem; }
  // Called after every click on a control (the window plays the click sound).
  static void SetClickListener(std::function<void()> listener);
  // Clicks a control as a pointer would (the driver's click).
  void Click(Selectable& control);
  // The element drawn over the control's centre that is not part of it (an open dialog or list),
  // which would take a pointer's press there; nullptr when a pointer reaches the control.
  SceneObject* CoverOf(const Selectable& control) const;
  void Reset();
  // The fonts the layout measures texts with (Engine::Start opens the asset folder's; kept when
  // the folder is the same). Without them texts are not measured.
  void OpenFonts(const std::string& assetDir);
  const TextMetrics& GetTextMetrics() const { return layout.GetMetrics(); }

 private:
  struct Press {
    int pointerId;
    ObjectId control;
  };
  struct PointerPosition {
    int pointerId;
    Vec2 position;
  };
  // A finger on a scroll view: once it has moved far enough it scrolls the view.
  struct Drag {
    int pointerId;
    ObjectId scroll;
    float startY;
    float lastY;
    bool dragging;
  };

  void CollectHits(SceneObject& object, Vec2 position, std::vector<RaycastResult>& hits) const;
  Selectable* ControlAt(Vec2 position) const;
  // The control that owns the topmost hit at the position (interactable or not), without
  // building the list of hits.
  Selectable* TopmostControlAt(Vec2 position) const;
  // waiting: the canvas's controls take the focus only from an arrow key.
  void CollectFocusable(SceneObject& object, bool waiting);
  // The control is topmost where it shows, or would be once its scroll view brings it in.
  bool CanBePressed(const Selectable& control) const;
  void ScrollIntoView(const Selectable& control);
  // Up or Down where no control lies that way: the scroll view in front reads on.
  void ScrollWithoutFocus(float direction);
  void ProcessWheel();
  // Moves the scroll view under a dragging finger; true while (and when) the finger drags.
  bool FollowDrag(const Touch& touch);
  // Keeps the focus on a control that can take it: the wished one, the home of a screen just
  // shown, the current one, or where the rules above lead when it is lost (end of layout, so
  // the picture of this frame shows it).
  void RefreshFocus();
  // False when no control lies that way.
  bool MoveFocus(Vec2 direction);

  // What is known of the control that holds (or held) the focus, so that it can be found again
  // or replaced once it is gone.
  struct FocusRecord {
    ObjectId control = 0;
    std::string name;
    std::string path;                // names from the top level down, joined by '/'
    std::string text;                // its first text
    std::vector<ObjectId> ancestors;  // its parents' objects, nearest first
    Vec2 centre{0.0f};
  };
  bool CanTake(ObjectId id) const;
  Selectable* Focusable(ObjectId id) const;
  void FocusOn(Selectable& control);
  // Updates the record of the control that keeps the focus (its place and text can change).
  void KeepRecord(const Selectable& control);
  static FocusRecord RecordOf(const Selectable& control);
  // The focus when the control that held it can no longer take it, or nullptr.
  Selectable* FocusAfterLoss();
  // The control that can take the focus and stands for the record: itself, or its copy.
  Selectable* Resolve(const FocusRecord& record) const;
  // The nearest control that can take the focus on the panels the record's control was on,
  // while they are shown; nullptr when they are hidden.
  Selectable* NearestTo(const FocusRecord& record) const;
  Selectable* Home() const;
  // Among the controls that take the focus by themselves, or among all of them (an arrow key
  // pressed while nothing holds the focus).
  Selectable* FirstInReadingOrder(bool includeWaiting = false) const;

  EventSystem* eventSystem = nullptr;
  UiLayout layout;
  std::vector<Press> presses;
  std::vector<PointerPosition> pointers;
  std::vector<Drag> drags;
  std::vector<SceneObject*> canvases;
  // The ids of the canvases as laid out: a canvas destroyed since then is passed over.
  std::vector<ObjectId> canvasIds;
  bool IsLive(std::size_t canvas) const;
  std::vector<ObjectId> focusable;  // the controls that can take the focus, after the last layout
  std::vector<ObjectId> waitingFocusable;  // those of them that take it only from an arrow key
  ObjectId focused = 0;
  ObjectId wishedFocus = 0;
  FocusRecord focusedRecord;
  // Controls that lost the focus to something over them, newest last.
  std::vector<FocusRecord> covered;
  ObjectId homeArea = 0;
  ObjectId homeFallback = 0;
  bool homePending = false;
  std::function<void()> clickListener;
};

}  // namespace engine
