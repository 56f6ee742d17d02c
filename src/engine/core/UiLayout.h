#pragma once
// The layout pass of the interface: places every element of a canvas by its anchors, its layout
// group (rows and columns that shrink their children to the room there is, wrap onto more rows or
// columns, and size themselves to their content) and its scroll view, and measures every text as
// the window draws it. UiSystem runs it for each canvas at the end of every frame.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TextMetrics.h"
#include "platform/Math.h"
#include "platform/Object.h"

class LayoutGroup;
class SceneObject;
class ScrollRect;
class Text;

namespace engine {

class UiLayout {
 public:
  // The fonts texts are measured with; kept when the folder is the same.
  void OpenFonts(const std::string& assetDir);
  const TextMetrics& GetMetrics() const { return metrics; }
  void Reset();

  // One pass over every canvas: texts measured in it are kept, the others forgotten at its end.
  void BeginPass();
  void EndPass();
  // Lays out a canvas: its content inside safe, covers over whole (canvas units), at scale
  // pixels a unit.
  void LayOutCanvas(SceneObject& canvas, const Rect& safe, const Rect& whole, float scale);

 private:
  struct Mapping {
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
  };
  struct Size {
    float width = 0.0f;
    float height = 0.0f;
  };

  void LayoutChildren(SceneObject& object, Rect rect, const Mapping& mapping);
  // Places by their own anchors the children that no layout group places: all of them, or in a
  // group those outside its layout (inactive, ignoring it, or not interface elements).
  void LayoutAnchored(SceneObject& object, Rect rect, const Mapping& mapping, bool inGroup);
  void LayoutLine(SceneObject& object, const LayoutGroup& group, Rect rect, const Mapping& mapping);
  void LayoutRows(SceneObject& object, const LayoutGroup& group, Rect rect, const Mapping& mapping);
  void LayoutColumns(SceneObject& object, const LayoutGroup& group, Rect rect, const Mapping& mapping);
  void LayoutScrolled(SceneObject& object, ScrollRect& scroll, Rect rect, const Mapping& mapping);
  // sizedByGroup: a layout group gave the rectangle (already fitted to the element's content).
  void PlaceElement(SceneObject& object, Rect rect, const Mapping& parentMapping, bool sizedByGroup = false);

  // What a child of a group asks for: its preferred size, and the least it may shrink to.
  Size Preferred(const SceneObject& child) const;
  Size Least(const SceneObject& child) const;
  // The lengths of a line's children along it: preferred (a column's heights at the widths
  // given), shrunk to the room, then grown into what is left for flexible children when the
  // group controls them.
  std::vector<float> LineLengths(const std::vector<SceneObject*>& children, const LayoutGroup& group, bool vertical, float innerAlong,
                                 const std::vector<float>& widths, float pixelsPerUnit);
  // A wrapping group's children broken into lines: the rows of a row, the columns of a column.
  struct WrapPlan {
    struct Line {
      std::size_t first = 0;
      std::size_t count = 0;
      float width = 0.0f;
      float height = 0.0f;
    };
    std::vector<SceneObject*> children;
    std::vector<Size> sizes;
    std::vector<Line> lines;
    // The block of lines side by side (columns) and one above the other (rows).
    float Width(float spacing) const;
    float Height(float spacing) const;
  };
  // A wrapping row's children broken into rows at a width.
  WrapPlan PlanRows(SceneObject& object, const LayoutGroup& group, float innerWidth, float pixelsPerUnit);
  // A wrapping column's children broken into columns at a height (room), side by side; where
  // more columns than fit the width would be needed, as many as fit, each taller than the room.
  WrapPlan PlanColumns(SceneObject& object, const LayoutGroup& group, float innerWidth, float room, float pixelsPerUnit);
  // The width a group that fits its content wants (or, least, may shrink to).
  float GroupWidth(const SceneObject& object, const LayoutGroup& group, bool least) const;
  // Its preferred height at a width: grown to its text (fitText) or to its content (a group that
  // fits its content), at pixelsPerUnit.
  float HeightAt(SceneObject& child, float width, float pixelsPerUnit);
  // The height a group's children need at that width (and, for columns, that height).
  float ContentHeight(SceneObject& object, const LayoutGroup& group, float width, float height, float pixelsPerUnit);
  // The height the element needs for its text at that width (0 without a text to fit).
  float TextHeight(SceneObject& element, float width, float pixelsPerUnit);
  void MeasureText(Text& text, const Rect& screenRect, float pixelsPerUnit);
  TextStyle StyleOf(const Text& text, float pixelsPerUnit) const;

  TextMetrics metrics;
  Rect wholeScreen;  // of the canvas being laid out, in its units: where covers go
  Vec2 safeSize{0.0f};  // its safe area's size, which turns some groups
  float canvasScale = 1.0f;
  // The last measure of each text, redone only when what it depends on changed.
  struct MeasuredText {
    std::string text;
    TextStyle style;
    float width = 0.0f, height = 0.0f;
    TextMetrics::Layout layout;
    unsigned pass = 0;
  };
  std::unordered_map<ObjectId, MeasuredText> measured;
  // The last height asked of each text that rows fit, by the width and size it was asked at.
  struct NeededHeight {
    std::string text;
    float pixelSize = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    unsigned pass = 0;
  };
  std::unordered_map<ObjectId, NeededHeight> needed;
  unsigned pass = 0;
};

}  // namespace engine
