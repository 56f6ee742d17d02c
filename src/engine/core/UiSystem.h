#pragma once
// The interface model: lays out every canvas (anchors, pivots, layout groups, scales), answers
// hit tests topmost first, and routes pointers to controls (press on landing, click on lifting
// over the same control). The window draws what this lays out, so a tap lands where the player
// sees the control, with or without a window.

#include <functional>
#include <vector>

#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"
#include "platform/Selectable.h"

namespace engine {

class UiSystem {
 public:
  static UiSystem& Get();

  // Computes the rectangles of every interface element of the loaded scenes.
  void Layout(int screenWidth, int screenHeight);
  // Every element under the position that hit tests consider, topmost first.
  void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const;
  // Presses and clicks for this frame's touches (input step of the frame).
  void ProcessPointers();
  bool IsPointerOverElement(int pointerId) const;

  void SetEventSystem(EventSystem* system) { eventSystem = system; }
  EventSystem* GetEventSystem() const { return eventSystem; }
  // Called after every click on a control (the window plays the click sound).
  static void SetClickListener(std::function<void()> listener);
  // Clicks a control as a pointer would (the driver's click).
  void Click(Selectable& control);
  void Reset();

 private:
  struct Mapping {
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
  };
  struct Press {
    int pointerId;
    ObjectId control;
  };
  struct PointerPosition {
    int pointerId;
    Vec2 position;
  };

  void LayoutChildren(SceneObject& object, Rect rect, const Mapping& mapping, float pixelsPerUnit);
  void LayoutElement(SceneObject& object, Rect rect, const Mapping& parentMapping, float pixelsPerUnit);
  void CollectHits(SceneObject& object, Vec2 position, std::vector<RaycastResult>& hits) const;
  Selectable* ControlAt(Vec2 position) const;

  EventSystem* eventSystem = nullptr;
  std::vector<Press> presses;
  std::vector<PointerPosition> pointers;
  std::vector<SceneObject*> canvases;
  std::function<void()> clickListener;
};

}  // namespace engine
