/*
 * Computes the rectangles of a canvas's active elements, in canvas units and in pixels, and
 * measures their texts. A pass runs BeginPass, LayOutCanvas, then EndPass, which drops the text
 * measures the pass did not touch. PlaceElement and LayoutChildren call each other down the tree:
 * the first settles an element's rectangle and scale, the second hands its children to the
 * anchors, the group or the scroll view. Widths come before heights, since wrapped text and groups
 * need a width to have a height. The wrap plans serve both measuring and placing, so that the two
 * agree.
 */
#include "engine/core/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/AdaptivePlacement.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"

namespace engine {

namespace {

// The anchors mark a span of the parent, sizeDelta is added to it, and the size grows about the
// pivot. In a parent at 0 and 800 wide, anchors 0 and 1, sizeDelta -40, pivot 0.5 and no
// anchoredPosition give a width of 760 starting at 20. Where the anchors coincide, sizeDelta is
// the whole size.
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

// The group methods rely on this test for the RectTransform, which Preferred dereferences
// unchecked. The child's own active flag counts here, not its ancestors'.
bool TakesPartInLayout(const SceneObject& child) {
  if (!child.IsActiveSelf() || !child.GetComponent<RectTransform>()) return false;
  const LayoutElement* element = child.GetComponent<LayoutElement>();
  return !(element && element->ignoreLayout);
}

std::vector<SceneObject*> Participants(SceneObject& object) {
  std::vector<SceneObject*> children;
  for (Transform* child : object.GetTransform().GetChildren()) {
    if (TakesPartInLayout(child->GetSceneObject())) children.push_back(&child->GetSceneObject());
  }
  return children;
}

// Where along an axis the content starts: 0, half or all of the free space.
float AlignmentShare(TextAnchor anchor, bool vertical) {
  // Relies on the anchors being numbered row by row, three to a row: value 5 is row 1 and column
  // 2, so half of the free height and all of the free width.
  const int index = static_cast<int>(anchor);
  const int part = vertical ? index / 3 : index % 3;
  return static_cast<float>(part) * 0.5f;
}

// A preferred length within room: kept when it fits, otherwise shrunk to the room but not below
// the least length (a child that may not shrink keeps its length).
float Within(float preferred, float least, float room) {
  // With 200 preferred and 80 least, a room of 120 gives 120 and a room of 50 gives 80, so the
  // result can exceed the room.
  if (preferred <= room || least >= preferred) return preferred;
  return std::max(least, room);
}

Rect Inner(const Rect& rect, const LayoutGroup& group) {
  return {rect.x + group.padding.x, rect.y + group.padding.y, rect.width - group.padding.x - group.padding.z,
          rect.height - group.padding.y - group.padding.w};
}

// A room without a bound, and what a fit may be off by (canvas units).
constexpr float NO_LIMIT = 1e9f;
constexpr float LAYOUT_SLACK = 0.5f;

float Spacing(const LayoutGroup& group, std::size_t count) {
  return count > 1 ? group.spacing * static_cast<float>(count - 1) : 0.0f;
}

// The lengths of a row or column: shrunk towards their least lengths, each by its share of what
// they can give, until they fit the room.
void ShrinkToFit(std::vector<float>& lengths, const std::vector<float>& least, float room) {
  // Lengths 100 and 200 with least 50 and 100 can give 150. In a room of 240 they are 60 over, so
  // each gives 60 / 150 = 0.4 of its slack: 80 and 160. The share stops at 1, so they still
  // overflow a room smaller than their least lengths.
  float total = 0.0f, give = 0.0f;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    total += lengths[i];
    give += std::max(0.0f, lengths[i] - least[i]);
  }
  if (total <= room || give <= 0.0f) return;
  const float share = std::min(1.0f, (total - room) / give);
  for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] -= std::max(0.0f, lengths[i] - least[i]) * share;
}

}  // namespace

void UiLayout::OpenFonts(const std::string& assetDir) {
  if (metrics.HasFonts() && metrics.GetFolder() == assetDir) return;
  // The window's text renderer says what is wrong with the fonts; the layout only measures.
  metrics.Open(assetDir, "Interface", true);
  // Both caches hold sizes taken before these fonts were opened.
  measured.clear();
  needed.clear();
}

void UiLayout::Reset() {
  measured.clear();
  needed.clear();
}

void UiLayout::BeginPass() {
  // Each pass starts at 1, so that a measure of pass 0 is one never made.
  if (++pass == 0) pass = 1;
}

void UiLayout::EndPass() {
  // The measures of texts that were not laid out this time (destroyed, hidden) go.
  std::erase_if(measured, [this](const auto& entry) { return entry.second.pass != pass; });
  std::erase_if(needed, [this](const auto& entry) { return entry.second.pass != pass; });
}

// The children are laid out in safe; whole takes its place for elements that cover the screen.
// scale is the pixels per canvas unit. Each group's direction is asked for with the size of safe,
// not with the group's own size.
void UiLayout::LayOutCanvas(SceneObject& canvas, const Rect& safe, const Rect& whole, float scale) {
  wholeScreen = whole;
  safeSize = {safe.width, safe.height};
  canvasScale = scale;
  Mapping mapping;
  mapping.scale = {scale, scale};
  LayoutChildren(canvas, safe, mapping);
}

// Starts from sizeDelta, which a preferred size of 0 or more overrides. The height is a starting
// value: HeightAt adjusts it to the aspect ratio, text and content and applies maxHeight, as that
// takes a known width.
UiLayout::Size UiLayout::Preferred(const SceneObject& child) const {
  const RectTransform& rt = *child.GetComponent<RectTransform>();
  Size size{rt.sizeDelta.x, rt.sizeDelta.y};
  const LayoutElement* element = child.GetComponent<LayoutElement>();
  if (element && element->preferredWidth >= 0) size.width = element->preferredWidth;
  if (element && element->preferredHeight >= 0) size.height = element->preferredHeight;
  // A group that fits its content is as wide as its children want, unless told.
  if (const LayoutGroup* group = child.GetComponent<LayoutGroup>(); group && group->fitContent && !(element && element->preferredWidth >= 0)) {
    size.width = GroupWidth(child, *group, false);
  }
  if (element && element->maxWidth >= 0) size.width = std::min(size.width, element->maxWidth);
  return size;
}

// Without a minimum the least size is the preferred one, so the child does not shrink. A minimum
// above the preferred size is cut down to it, which keeps the least from exceeding the preferred.
// A group that fits its content can shrink to its children's least widths unless it has a
// minWidth.
UiLayout::Size UiLayout::Least(const SceneObject& child) const {
  Size least = Preferred(child);
  const LayoutElement* element = child.GetComponent<LayoutElement>();
  if (element && element->minWidth >= 0) least.width = std::min(least.width, element->minWidth);
  if (element && element->minHeight >= 0) least.height = std::min(least.height, element->minHeight);
  if (const LayoutGroup* group = child.GetComponent<LayoutGroup>(); group && group->fitContent && !(element && element->minWidth >= 0)) {
    least.width = std::min(least.width, GroupWidth(child, *group, true));
  }
  return least;
}

// Calls Preferred or Least, which come back here for nested groups. Three children fixed at 100
// with spacing 10 and side paddings of 5 make a row of 330 (300 + 20 + 10); the least width of a
// wrapping row is 110, as each child can have a row to itself.
float UiLayout::GroupWidth(const SceneObject& object, const LayoutGroup& group, bool least) const {
  const bool row = group.DirectionOn(safeSize) == LayoutDirection::HORIZONTAL;
  float total = 0.0f;
  std::size_t count = 0;
  for (const Transform* child : object.GetTransform().GetChildren()) {
    const SceneObject& childObject = child->GetSceneObject();
    if (!TakesPartInLayout(childObject)) continue;
    const float w = least ? Least(childObject).width : Preferred(childObject).width;
    // A wrapping row needs only its widest child; a plain row all of them side by side.
    total = row && !(least && group.wrap) ? total + w : std::max(total, w);
    ++count;
  }
  if (row && !(least && group.wrap)) total += Spacing(group, count);
  return group.padding.x + group.padding.z + total;
}

TextStyle UiLayout::StyleOf(const Text& text, float pixelsPerUnit) const {
  TextStyle style;
  style.pixelSize = text.fontSize * Text::GetSizeScale() * pixelsPerUnit;
  style.minPixelSize = text.minFontSize * pixelsPerUnit;
  style.bold = text.bold;
  style.wrap = text.wrap;
  style.bestFit = text.bestFit;
  style.alignment = text.alignment;
  return style;
}

// The height in canvas units the element needs for its text at that width. 0 means there is
// nothing to measure; HeightAt takes the larger value, so its own height then stands.
float UiLayout::TextHeight(SceneObject& element, float width, float pixelsPerUnit) {
  // The text on the element, or on its first child that has one.
  SceneObject* holder = element.GetComponent<Text>() ? &element : nullptr;
  for (Transform* child : element.GetTransform().GetChildren()) {
    if (holder) break;
    if (child->GetSceneObject().IsActiveSelf() && child->GetSceneObject().GetComponent<Text>()) holder = &child->GetSceneObject();
  }
  if (!holder || !metrics.HasFonts() || pixelsPerUnit <= 0.0f) return 0.0f;
  const Text& text = *holder->GetComponent<Text>();
  const RectTransform* rt = holder->GetComponent<RectTransform>();
  if (text.GetText().empty() || !rt) return 0.0f;
  const bool own = holder == &element;
  // A child's text is as wide as its anchors make it: in an element 300 wide, anchors 0 and 1 with
  // sizeDelta -20 leave 280.
  const float textWidth = own ? width : width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x;
  const TextStyle style = StyleOf(text, pixelsPerUnit);
  // One entry per text. The pass is stamped on a hit as well, or EndPass would drop an entry still
  // in use.
  NeededHeight& cached = needed[text.GetInstanceId()];
  cached.pass = pass;
  if (cached.text != text.GetText() || cached.pixelSize != style.pixelSize || cached.width != textWidth) {
    cached.text = text.GetText();
    cached.pixelSize = style.pixelSize;
    cached.width = textWidth;
    cached.height = metrics.NeededHeight(TextMetrics::DecodeUtf8(cached.text), style, textWidth * pixelsPerUnit) / pixelsPerUnit;
  }
  if (own) return cached.height;
  // Reverses the child's anchoring to find the element height that gives the child what its text
  // needs: 60 needed, a span of 1 and sizeDelta.y of -10 ask for 70. With a span of 0 the child's
  // height does not depend on the element, so nothing is asked for.
  const float span = rt->anchorMax.y - rt->anchorMin.y;
  return span > 0.0f ? (cached.height - rt->sizeDelta.y) / span : 0.0f;
}

// The height a child takes at a width already chosen: the preferred one, replaced by the aspect
// ratio if set (320 wide at 1.6 gives 200), raised to what text or content needs, then capped by
// maxHeight, which wins over the content.
float UiLayout::HeightAt(SceneObject& child, float width, float pixelsPerUnit) {
  float height = Preferred(child).height;
  // Text is measured at the pixel size it is drawn at, so the child's own scale counts; the sign,
  // a mirroring, does not.
  const float scale = pixelsPerUnit * std::abs(child.GetTransform().GetLocalScale().y);
  const LayoutElement* element = child.GetComponent<LayoutElement>();
  if (element && element->aspectRatio > 0.0f) height = width / element->aspectRatio;
  if (element && element->fitText) height = std::max(height, TextHeight(child, width, scale));
  if (const LayoutGroup* group = child.GetComponent<LayoutGroup>(); group && group->fitContent) {
    // A column of columns has no height of its own to break at.
    if (!(group->wrap && group->DirectionOn(safeSize) == LayoutDirection::VERTICAL)) height = std::max(height, ContentHeight(child, *group, width, 0.0f, scale));
  }
  if (element && element->maxHeight >= 0.0f) height = std::min(height, element->maxHeight);
  return height;
}

// The height a group needs for its children at a given width, paddings included. Of the four cases
// only wrapping columns use height, as the length to break at; 0 or less lets them run on in one
// column.
float UiLayout::ContentHeight(SceneObject& object, const LayoutGroup& group, float width, float height, float pixelsPerUnit) {
  const float innerWidth = width - group.padding.x - group.padding.z;
  const float padding = group.padding.y + group.padding.w;
  const std::vector<SceneObject*> children = Participants(object);
  const bool vertical = group.DirectionOn(safeSize) == LayoutDirection::VERTICAL;
  float total = 0.0f;
  if (vertical && !group.wrap) {
    for (SceneObject* child : children) {
      // The same choice of width as in LayoutLine. The two must stay alike, or heights would be
      // measured at widths the children do not get.
      const float across = group.controlChildWidth || group.expandChildWidth ? innerWidth
                                                                             : Within(Preferred(*child).width, Least(*child).width, innerWidth);
      total += HeightAt(*child, across, pixelsPerUnit);
    }
    return padding + total + Spacing(group, children.size());
  }
  if (vertical) {
    // Columns of the room's height: the tallest column.
    const WrapPlan plan = PlanColumns(object, group, innerWidth, height > 0.0f ? height - padding : NO_LIMIT, pixelsPerUnit);
    for (const WrapPlan::Line& column : plan.lines) total = std::max(total, column.height);
    return padding + total;
  }
  if (!group.wrap) {
    // Heights are taken at the final widths, since a shrunk text can need more lines. The widths
    // argument is read for columns only, so it is empty here.
    const std::vector<float> widths = LineLengths(children, group, false, innerWidth, {}, pixelsPerUnit);
    for (std::size_t i = 0; i < children.size(); ++i) total = std::max(total, HeightAt(*children[i], widths[i], pixelsPerUnit));
    return padding + total;
  }
  // Rows of the width.
  return padding + PlanRows(object, group, innerWidth, pixelsPerUnit).Height(group.spacing);
}

void UiLayout::LayoutChildren(SceneObject& object, Rect rect, const Mapping& mapping) {
  if (ScrollRect* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->IsEnabled()) {
    LayoutScrolled(object, *scroll, rect, mapping);
    return;
  }
  const LayoutGroup* group = object.GetComponent<LayoutGroup>();
  // Runs for groups too: children the group leaves out still follow their anchors.
  LayoutAnchored(object, rect, mapping, group != nullptr);
  if (!group) return;
  if (!group->wrap) {
    LayoutLine(object, *group, rect, mapping);
  } else if (group->DirectionOn(safeSize) == LayoutDirection::HORIZONTAL) {
    LayoutRows(object, *group, rect, mapping);
  } else {
    LayoutColumns(object, *group, rect, mapping);
  }
}

void UiLayout::LayoutAnchored(SceneObject& object, Rect rect, const Mapping& mapping, bool inGroup) {
  for (Transform* child : object.GetTransform().GetChildren()) {
    SceneObject& childObject = child->GetSceneObject();
    if (inGroup && TakesPartInLayout(childObject)) continue;
    RectTransform* rt = childObject.GetComponent<RectTransform>();
    if (!rt) {
      PlaceElement(childObject, rect, mapping);
      continue;
    }
    // The width of the parent's rectangle picks the arrangement, which is written into the
    // RectTransform before AnchoredRect reads it.
    if (AdaptivePlacement* placement = childObject.GetComponent<AdaptivePlacement>()) {
      const bool wide = rect.width >= placement->minWidth;
      placement->SetWide(wide);
      (wide ? placement->wide : placement->narrow).ApplyTo(*rt);
    }
    Rect placed = AnchoredRect(*rt, rt->coversScreen ? wholeScreen : rect);
    if (const LayoutElement* element = childObject.GetComponent<LayoutElement>()) {
      // Kept to its largest size about its pivot.
      if (element->maxWidth >= 0 && placed.width > element->maxWidth) {
        placed.x += (placed.width - element->maxWidth) * rt->pivot.x;
        placed.width = element->maxWidth;
      }
      if (element->maxHeight >= 0 && placed.height > element->maxHeight) {
        placed.y += (placed.height - element->maxHeight) * rt->pivot.y;
        placed.height = element->maxHeight;
      }
    }
    PlaceElement(childObject, placed, mapping);
  }
}

// Finds the children's lengths along the line: preferred ones, shrunk towards the least when they
// overflow, or stretched over the space left if the group controls that length and expands or has
// flexible children. For a column, widths must hold each child's settled width, because its height
// is measured at it.
std::vector<float> UiLayout::LineLengths(const std::vector<SceneObject*>& children, const LayoutGroup& group, bool vertical,
                                         float innerAlong, const std::vector<float>& widths, float pixelsPerUnit) {
  std::vector<float> along, least, flexible;
  for (std::size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = *children[i];
    const ::LayoutElement* element = child.GetComponent<::LayoutElement>();
    flexible.push_back(element ? (vertical ? element->flexibleHeight : element->flexibleWidth) : 0.0f);
    if (vertical) {
      along.push_back(HeightAt(child, widths[i], pixelsPerUnit));
      // maxHeight or the aspect ratio can bring HeightAt below the least height, so the least is
      // lowered with it.
      least.push_back(std::min(Least(child).height, along.back()));
    } else {
      along.push_back(Preferred(child).width);
      least.push_back(Least(child).width);
    }
  }
  ShrinkToFit(along, least, innerAlong - Spacing(group, children.size()));
  float total = Spacing(group, children.size()), flexibleTotal = 0.0f;
  for (std::size_t i = 0; i < children.size(); ++i) {
    total += along[i];
    flexibleTotal += flexible[i];
  }
  const bool controlAlong = vertical ? group.controlChildHeight : group.controlChildWidth;
  const bool expandAlong = vertical ? group.expandChildHeight : group.expandChildWidth;
  const float freeSpace = std::max(0.0f, innerAlong - total);
  if (freeSpace > 0 && (expandAlong || flexibleTotal > 0) && controlAlong) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      // 90 free with flexible weights 1 and 2 adds 30 and 60, and a child of weight 0 gets
      // nothing. Without weights the children grow by equal amounts.
      along[i] += flexibleTotal > 0 ? freeSpace * flexible[i] / flexibleTotal : freeSpace / static_cast<float>(children.size());
    }
  }
  return along;
}

// Settles the lengths along and across the line, then walks it placing each child. childAlignment
// shares out the space LineLengths left unfilled, so a stretched line does not move, and an
// overflowing one starts at the inner edge.
void UiLayout::LayoutLine(SceneObject& object, const LayoutGroup& group, Rect rect, const Mapping& mapping) {
  const bool vertical = group.DirectionOn(safeSize) == LayoutDirection::VERTICAL;
  const Rect inner = Inner(rect, group);
  const float innerAlong = vertical ? inner.height : inner.width;
  const float innerAcross = vertical ? inner.width : inner.height;
  const bool fillAcross = vertical ? group.controlChildWidth || group.expandChildWidth : group.controlChildHeight || group.expandChildHeight;
  const float ppu = std::abs(mapping.scale.y);

  const std::vector<SceneObject*> children = Participants(object);
  // A column's widths come first: the heights of texts and groups depend on them; a row's
  // heights come after its widths.
  std::vector<float> across;
  if (vertical) {
    for (SceneObject* child : children) across.push_back(fillAcross ? innerAcross : Within(Preferred(*child).width, Least(*child).width, innerAcross));
  }
  const std::vector<float> along = LineLengths(children, group, vertical, innerAlong, across, ppu);
  if (!vertical) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      across.push_back(fillAcross ? innerAcross : Within(HeightAt(*children[i], along[i], ppu), Least(*children[i]).height, innerAcross));
    }
  }
  float total = Spacing(group, children.size());
  for (float length : along) total += length;
  const float freeSpace = std::max(0.0f, innerAlong - total);
  float at = (vertical ? inner.y : inner.x) + freeSpace * AlignmentShare(group.childAlignment, vertical);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float acrossStart = (vertical ? inner.x : inner.y) + (innerAcross - across[i]) * AlignmentShare(group.childAlignment, !vertical);
    const Rect childRect = vertical ? Rect{acrossStart, at, across[i], along[i]} : Rect{at, acrossStart, along[i], across[i]};
    // The last argument keeps PlaceElement from fitting the child to its content again and undoing
    // this size.
    PlaceElement(*children[i], childRect, mapping, true);
    at += along[i] + group.spacing;
  }
}

// Fills rows in child order. With 300 inside, spacing 10 and three children of 120, the second
// brings the row to 250 and the third would make it 380, so it starts a new row. A line's first
// and count index children and sizes, which run in parallel.
UiLayout::WrapPlan UiLayout::PlanRows(SceneObject& object, const LayoutGroup& group, float innerWidth, float pixelsPerUnit) {
  WrapPlan plan;
  plan.children = Participants(object);
  float whole = Spacing(group, plan.children.size());
  for (SceneObject* child : plan.children) {
    const float width = Within(Preferred(*child).width, Least(*child).width, innerWidth);
    plan.sizes.push_back({width, HeightAt(*child, width, pixelsPerUnit)});
    whole += width;
  }
  // When the children do not all fit one row, a child that asks for it ends its row.
  const bool wrapped = whole > innerWidth;
  for (std::size_t i = 0; i < plan.children.size(); ++i) {
    const Size& size = plan.sizes[i];
    const LayoutElement* before = i > 0 ? plan.children[i - 1]->GetComponent<LayoutElement>() : nullptr;
    const bool breakHere = wrapped && before && before->endsRowWhenWrapped;
    if (plan.lines.empty() || (plan.lines.back().count > 0 && (breakHere || plan.lines.back().width + group.spacing + size.width > innerWidth))) {
      plan.lines.push_back({i, 0, 0.0f, 0.0f});
    }
    WrapPlan::Line& row = plan.lines.back();
    row.width += (row.count > 0 ? group.spacing : 0.0f) + size.width;
    row.height = std::max(row.height, size.height);
    ++row.count;
  }
  return plan;
}

// Meant for a plan of columns, which stand side by side; Height is the counterpart for rows. The
// group's one spacing separates both children and lines.
float UiLayout::WrapPlan::Width(float spacing) const {
  float block = lines.size() > 1 ? spacing * static_cast<float>(lines.size() - 1) : 0.0f;
  for (const Line& line : lines) block += line.width;
  return block;
}

float UiLayout::WrapPlan::Height(float spacing) const {
  float block = lines.size() > 1 ? spacing * static_cast<float>(lines.size() - 1) : 0.0f;
  for (const Line& line : lines) block += line.height;
  return block;
}

// Aligns on three levels: the block of rows in the inner height, each row in the inner width, each
// child in its row's height. Rows too tall for the group start at its top padding and run on
// below.
void UiLayout::LayoutRows(SceneObject& object, const LayoutGroup& group, Rect rect, const Mapping& mapping) {
  const Rect inner = Inner(rect, group);
  const WrapPlan plan = PlanRows(object, group, inner.width, std::abs(mapping.scale.y));
  float y = inner.y + std::max(0.0f, inner.height - plan.Height(group.spacing)) * AlignmentShare(group.childAlignment, true);
  for (const WrapPlan::Line& row : plan.lines) {
    float x = inner.x + std::max(0.0f, inner.width - row.width) * AlignmentShare(group.childAlignment, false);
    for (std::size_t i = row.first; i < row.first + row.count; ++i) {
      const Size& size = plan.sizes[i];
      const float top = y + (row.height - size.height) * AlignmentShare(group.childAlignment, true);
      PlaceElement(*plan.children[i], {x, top, size.width, size.height}, mapping, true);
      x += size.width + group.spacing;
    }
    y += row.height + group.spacing;
  }
}

// Breaks the children into columns no higher than room and, if these are too wide together,
// searches for a low height that needs no more columns than fit. Children keep their order, down
// one column and on to the next.
UiLayout::WrapPlan UiLayout::PlanColumns(SceneObject& object, const LayoutGroup& group, float innerWidth, float room,
                                           float pixelsPerUnit) {
  WrapPlan plan;
  for (SceneObject* child : Participants(object)) {
    const float width = Within(Preferred(*child).width, Least(*child).width, innerWidth);
    plan.children.push_back(child);
    plan.sizes.push_back({width, Within(HeightAt(*child, width, pixelsPerUnit), Least(*child).height, room)});
  }
  // Rebuilds the lines from the sizes on each call, so trial heights leave nothing behind and the
  // last call decides the plan.
  const auto breakAt = [&](float height) {
    plan.lines.clear();
    for (std::size_t i = 0; i < plan.sizes.size(); ++i) {
      const Size& size = plan.sizes[i];
      if (plan.lines.empty() || (plan.lines.back().count > 0 && plan.lines.back().height + group.spacing + size.height > height)) {
        plan.lines.push_back({i, 0, 0.0f, 0.0f});
      }
      WrapPlan::Line& column = plan.lines.back();
      column.height += (column.count > 0 ? group.spacing : 0.0f) + size.height;
      column.width = std::max(column.width, size.width);
      ++column.count;
    }
  };
  const auto blockWidth = [&] { return plan.Width(group.spacing); };
  breakAt(room);
  if (plan.lines.size() <= 1 || blockWidth() <= innerWidth + LAYOUT_SLACK) return plan;
  // More columns than fit side by side: as many as fit, each as short as they allow, taller than
  // the room (a scroll view reads on below); one column where not even two fit.
  float widest = 0.0f, lowest = 0.0f, highest = Spacing(group, plan.sizes.size());
  for (const Size& size : plan.sizes) {
    widest = std::max(widest, size.width);
    lowest = std::max(lowest, size.height);
    highest += size.height;
  }
  // n columns have n - 1 gaps, so one spacing is added to the room to count a gap with each: 320
  // inside, spacing 10 and widest 100 give 330.5 / 110, so 3. Each column is taken to be as wide
  // as the widest child, whichever children land in it.
  const auto fitting = static_cast<std::size_t>(std::max(1.0f, std::floor((innerWidth + group.spacing + LAYOUT_SLACK) / (widest + group.spacing))));
  if (fitting < 2) {
    breakAt(NO_LIMIT);
    return plan;
  }
  // Halves the range between the tallest child and all children stacked; highest moves only to
  // heights that need few enough columns. Heights 100, 60 and 60 with spacing 10 and two columns
  // start at 100 to 240 and close in on 130, which is 60 + 10 + 60 beside the 100.
  for (int step = 0; step < 30 && highest - lowest > LAYOUT_SLACK; ++step) {
    const float middle = (lowest + highest) * 0.5f;
    breakAt(middle);
    (plan.lines.size() <= fitting ? highest : lowest) = middle;
  }
  // The last trial may have needed too many columns, so the plan is broken again at the height
  // that holds.
  breakAt(highest);
  if (blockWidth() > innerWidth + LAYOUT_SLACK) breakAt(NO_LIMIT);
  return plan;
}

// The block of columns is aligned in the inner width, but each column on its own in the height, so
// columns of unequal height can start at different tops.
void UiLayout::LayoutColumns(SceneObject& object, const LayoutGroup& group, Rect rect, const Mapping& mapping) {
  const Rect inner = Inner(rect, group);
  const WrapPlan plan = PlanColumns(object, group, inner.width, inner.height, std::abs(mapping.scale.y));
  float x = inner.x + std::max(0.0f, inner.width - plan.Width(group.spacing)) * AlignmentShare(group.childAlignment, false);
  for (const WrapPlan::Line& column : plan.lines) {
    float y = inner.y + std::max(0.0f, inner.height - column.height) * AlignmentShare(group.childAlignment, true);
    for (std::size_t i = column.first; i < column.first + column.count; ++i) {
      const Size& size = plan.sizes[i];
      const float left = x + (column.width - size.width) * AlignmentShare(group.childAlignment, false);
      PlaceElement(*plan.children[i], {left, y, size.width, size.height}, mapping, true);
      y += size.height + group.spacing;
    }
    x += column.width + group.spacing;
  }
}

void UiLayout::LayoutScrolled(SceneObject& object, ScrollRect& scroll, Rect rect, const Mapping& mapping) {
  if (const LayoutGroup* group = object.GetComponent<LayoutGroup>()) {
    // The view's own group: its children are laid out over the height they need, moved up by the
    // scroll; the others keep to the view.
    const float height = std::max(rect.height, ContentHeight(object, *group, rect.width, rect.height, std::abs(mapping.scale.y)));
    // Content 1000 high in a view of 400 can scroll by 600; at position 150 it starts 150 above
    // the view's top. The height is at least the view's, so this limit is not negative.
    scroll.SetMaxPosition(height - rect.height);
    LayoutAnchored(object, rect, mapping, true);
    const Rect content{rect.x, rect.y - scroll.GetPosition(), rect.width, height};
    if (!group->wrap) {
      LayoutLine(object, *group, content, mapping);
    } else if (group->DirectionOn(safeSize) == LayoutDirection::HORIZONTAL) {
      LayoutRows(object, *group, content, mapping);
    } else {
      LayoutColumns(object, *group, content, mapping);
    }
    return;
  }
  // The content: the first child that takes part; it is as wide as the view and as tall as it
  // needs, moved up by the scroll. The other children stay where their anchors put them.
  SceneObject* content = nullptr;
  for (Transform* child : object.GetTransform().GetChildren()) {
    // Taking part also guarantees the RectTransform that is read from the content further down.
    if (!content && TakesPartInLayout(child->GetSceneObject())) {
      content = &child->GetSceneObject();
      continue;
    }
    SceneObject& other = child->GetSceneObject();
    const RectTransform* rt = other.GetComponent<RectTransform>();
    PlaceElement(other, rt ? AnchoredRect(*rt, rect) : rect, mapping);
  }
  if (!content) {
    scroll.SetMaxPosition(0.0f);
    return;
  }
  const RectTransform& rt = *content->GetComponent<RectTransform>();
  const Rect placed = AnchoredRect(rt, rect);
  float height = placed.height;
  if (const LayoutGroup* group = content->GetComponent<LayoutGroup>()) {
    // The view's height is the room for wrapping columns, and also the least height of the
    // content, so a short group is aligned over the whole view.
    height = std::max(rect.height, ContentHeight(*content, *group, placed.width, rect.height, std::abs(mapping.scale.y)));
  }
  scroll.SetMaxPosition(height - rect.height);
  // x and width come from the content's anchors, while its top follows the view and the scroll.
  PlaceElement(*content, {placed.x, rect.y - scroll.GetPosition(), placed.width, height}, mapping, true);
}

// Settles one element's rectangle, stores it, measures its text and goes on to its children. rect
// stays in canvas units without the element's own scale, which goes into the mapping alone, so the
// children are laid out as if unscaled. An inactive element is left as it was, along with
// everything below it.
void UiLayout::PlaceElement(SceneObject& object, Rect rect, const Mapping& parentMapping, bool sizedByGroup) {
  if (!object.IsActiveSelf()) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  const Vec3 localScale = object.GetTransform().GetLocalScale();
  const Vec2 scale{localScale.x, localScale.y};
  // A group that placed it sized it to its content already.
  if (rt && !sizedByGroup) {
    if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->fitContent) {
      const bool vertical = group->DirectionOn(safeSize) == LayoutDirection::VERTICAL;
      // True for a plain column and for wrapping rows, whose height follows from the width. A
      // plain row fits its width instead, and wrapping columns keep the rectangle given, since its
      // height is what they break at.
      if (vertical != group->wrap) {
        float length = ContentHeight(object, *group, rect.width, rect.height, std::abs(parentMapping.scale.y * scale.y));
        // A scroll view fits its content only up to the room it was given, and scrolls beyond.
        if (object.GetComponent<ScrollRect>()) length = std::min(length, rect.height);
        // The pivot stays put: 300 given, 200 needed and pivot 0.5 move the top down by 50.
        rect.y += (rect.height - length) * rt->pivot.y;
        rect.height = length;
      } else if (!vertical) {
        const float length = GroupWidth(object, *group, false);
        rect.x += (rect.width - length) * rt->pivot.x;
        rect.width = length;
      }
    }
  }
  const Vec2 pivotPoint = rt ? Vec2{rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y} : rect.Center();
  Mapping mapping;
  mapping.scale = parentMapping.scale * scale;
  // Scales about the pivot. On one axis, parent scale 2 and offset 0 with pivot 100 and own scale
  // 0.5 give scale 1 and offset 100, so the pivot lands at 200, where the parent's mapping has it
  // too.
  mapping.offset = parentMapping.scale * (pivotPoint * (Vec2(1.0f) - scale)) + parentMapping.offset;
  if (rt) {
    const Vec2 a = mapping.Apply({rect.x, rect.y});
    const Vec2 b = mapping.Apply({rect.x + rect.width, rect.y + rect.height});
    // A negative scale swaps the corners, so the box is rebuilt from the smaller coordinates and
    // absolute lengths.
    const Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    rt->SetComputedRects(rect, screen);
    if (Text* text = object.GetComponent<Text>()) MeasureText(*text, screen, std::abs(mapping.scale.y));
  }
  LayoutChildren(object, rect, mapping);
}

// Tells the text the size it is drawn at, whether it fits and the box its lines cover. A stored
// layout is reused while string, style and the rectangle's size stay the same. The position is not
// compared, because ink is relative to the corner: a scrolled text is moved without being measured
// again.
void UiLayout::MeasureText(Text& text, const Rect& screenRect, float pixelsPerUnit) {
  if (!metrics.HasFonts() || text.GetText().empty() || pixelsPerUnit <= 0.0f) {
    // With nothing to measure, the wanted size is reported as fitting, over the whole rectangle.
    text.SetMeasured(text.fontSize * Text::GetSizeScale(), true, screenRect);
    return;
  }
  const TextStyle style = StyleOf(text, pixelsPerUnit);
  MeasuredText& entry = measured[text.GetInstanceId()];
  const bool same = entry.pass != 0 && entry.text == text.GetText() && entry.width == screenRect.width &&
                    entry.height == screenRect.height && entry.style.pixelSize == style.pixelSize &&
                    entry.style.minPixelSize == style.minPixelSize && entry.style.bold == style.bold &&
                    entry.style.wrap == style.wrap && entry.style.bestFit == style.bestFit && entry.style.alignment == style.alignment;
  if (!same) {
    entry.text = text.GetText();
    entry.style = style;
    entry.width = screenRect.width;
    entry.height = screenRect.height;
    entry.layout = metrics.LayOut(TextMetrics::DecodeUtf8(entry.text), style, screenRect.width, screenRect.height);
  }
  entry.pass = pass;
  const Rect& ink = entry.layout.ink;
  // The pixel size goes back to canvas units: 30 pixels at 1.5 per unit are 20. The corner is
  // rounded, so ink is counted from a whole pixel.
  text.SetMeasured(static_cast<float>(entry.layout.pixelSize) / pixelsPerUnit, entry.layout.fits,
                   {std::round(screenRect.x) + ink.x, std::round(screenRect.y) + ink.y, ink.width, ink.height});
}

}  // namespace engine
