/*
 * Builds the interface's scene objects in layers: small helpers make an object with its
 * RectTransform, others hang text, images or layout data on it, and the larger ones combine these
 * into buttons, dialogs and whole screen frames. Nothing is kept here; each call adds new objects
 * under the given parent and returns a reference for the caller to adjust further. Offsets count
 * to the right and downwards, so a positive y from a top anchor moves an element down the screen.
 * Layout containers and their children work as a pair: the container sets direction and spacing,
 * the child states its sizes through SetLayoutSize.
 */
#include "scenes/UiBuilder.h"

#include "menus/StarManager.h"
#include "platform/AdaptivePlacement.h"
#include "platform/ScrollRect.h"
#include "scenes/Sprites.h"

namespace ui {

SceneObject& CreateCanvas(const std::string& name, int sortingOrder) {
  SceneObject& object = SceneObject::Create(name);
  object.SetLayer(UI_LAYER);
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.smallestControl = CONTROL_HEIGHT;
  object.AddComponent<RectTransform>().Stretch();
  return object;
}

SceneObject& CreateElement(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
  SceneObject& object = SceneObject::Create(name, &parent);
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Place(anchor, size, offset);
  return object;
}

// The helpers that build on this one fetch the RectTransform again with GetComponent and use it
// unchecked, so it has to be added here.
SceneObject& CreateStretched(const std::string& name, Transform& parent, float inset) {
  SceneObject& object = SceneObject::Create(name, &parent);
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Stretch(inset);
  return object;
}

SceneObject& CreateCover(const std::string& name, Transform& parent, Color color) {
  SceneObject& cover = CreateStretched(name, parent);
  cover.GetComponent<RectTransform>()->coversScreen = true;
  AddImage(cover, color);
  return cover;
}

Text& AddText(SceneObject& object, const std::string& text, float fontSize, Color color, TextAnchor alignment) {
  Text& label = object.AddComponent<Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.SetColor(color);
  label.alignment = alignment;
  // Every label gets this 60% black outline, whatever its colour; a caller wanting another changes
  // it on the returned Text.
  label.outline = Color(0, 0, 0, 0.6f);
  return label;
}

Image& AddImage(SceneObject& object, Color color, float cornerRadius) {
  Image& image = object.AddComponent<Image>();
  image.SetColor(color);
  image.cornerRadius = cornerRadius;
  return image;
}

// Reuses a LayoutElement already on the object, so a second call replaces all four sizes instead
// of adding a rival component. The reference returned lets callers set further limits, as
// CreateDialogWindow does with maxWidth.
LayoutElement& SetLayoutSize(SceneObject& object, Vec2 preferred, Vec2 least) {
  LayoutElement* element = object.GetComponent<LayoutElement>();
  if (!element) element = &object.AddComponent<LayoutElement>();
  element->preferredWidth = preferred.x;
  element->preferredHeight = preferred.y;
  element->minWidth = least.x;
  element->minHeight = least.y;
  return *element;
}

Button& CreateButton(const std::string& name, Transform& parent, const std::string& label, Vec2 anchor, Vec2 size,
                     Vec2 offset, Color color) {
  SceneObject& object = CreateElement(name, parent, anchor, size, offset);
  AddImage(object, color, 18.0f);
  Button& button = object.AddComponent<Button>();
  SceneObject& text = CreateStretched("Text", object.GetTransform(), 8.0f);
  // The font follows the button's height up to a cap: a height of 50 gives 21, and from about 86
  // upwards it stays at 36.
  Text& caption = AddText(text, label, std::min(size.y * 0.42f, 36.0f));
  caption.bestFit = true;
  caption.wrap = false;
  caption.minFontSize = 12.0f;
  return button;
}

Button& CreateLayoutButton(const std::string& name, Transform& parent, const std::string& label, Vec2 size, Color color,
                           float minWidth) {
  // Raised before the button is built, so the caption's font is also derived from the final
  // height.
  const Vec2 tall{size.x, std::max(size.y, CONTROL_HEIGHT)};
  Button& button = CreateButton(name, parent, label, {0.5f, 0.5f}, tall, {0, 0}, color);
  // A minimum width of 0 or more is lifted to at least CONTROL_HEIGHT; a negative one is passed on
  // as -1, the same value used for the height, which gets no minimum here.
  SetLayoutSize(button.GetSceneObject(), tall, {minWidth >= 0 ? std::max(minWidth, CONTROL_HEIGHT) : -1.0f, -1.0f});
  return button;
}

Text& CreateParagraph(const std::string& name, Transform& parent, const std::string& text, float fontSize, float width, Color color,
                      TextAnchor alignment, float minHeight) {
  SceneObject& object = CreateElement(name, parent, {0.5f, 0.5f}, {width, minHeight});
  // The least width of 0 lets the paragraph become narrower than its preferred width; minHeight
  // serves as the preferred height, not as the layout's minimum.
  LayoutElement& element = SetLayoutSize(object, {width, minHeight}, {0, -1});
  element.fitText = true;
  Text& label = AddText(object, text, fontSize, color, alignment);
  label.wrap = true;
  return label;
}

SceneObject& CreateGroup(const std::string& name, Transform& parent, LayoutDirection direction, float spacing, TextAnchor alignment,
                         bool wrap) {
  // The size starts at zero because fitContent below leaves it to the children.
  SceneObject& object = CreateElement(name, parent, {0.5f, 0.5f}, {0, 0});
  LayoutGroup& group = object.AddComponent<LayoutGroup>();
  group.direction = direction;
  group.spacing = spacing;
  group.childAlignment = alignment;
  group.wrap = wrap;
  group.fitContent = true;
  return object;
}

SceneObject& CreateScrollColumn(const std::string& name, Transform& parent, Vec4 insets, float spacing, TextAnchor alignment) {
  SceneObject& view = CreateStretched(name, parent);
  RectTransform& area = *view.GetComponent<RectTransform>();
  // Insets are left, top, right, bottom. The area shrinks by their sum and its centre moves by
  // half their difference: with a top inset of 100 and the rest 0 it is 100 shorter and 50 lower,
  // so the bottom edge stays where it was.
  area.anchoredPosition = {(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f};
  area.sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
  view.AddComponent<ScrollRect>();
  LayoutGroup& group = view.AddComponent<LayoutGroup>();
  group.spacing = spacing;
  group.childAlignment = alignment;
  group.padding = {MARGIN, MARGIN, MARGIN, MARGIN};
  return view;
}

SceneObject& CreateDialogWindow(const std::string& name, Transform& popup, float maxWidth, Vec4 padding, float spacing, Color panel,
                                float radius, Vec2 preferred) {
  SceneObject& window = CreateScrollColumn(name, popup, {MARGIN, MARGIN, MARGIN, MARGIN}, spacing, TextAnchor::MIDDLE_CENTER);
  LayoutGroup& layout = *window.GetComponent<LayoutGroup>();
  // Replaces the MARGIN padding set by CreateScrollColumn; the MARGIN insets passed above still
  // keep the window off the popup's edges.
  layout.padding = padding;
  layout.fitContent = true;
  SetLayoutSize(window, preferred).maxWidth = maxWidth;
  AddImage(window, panel, radius);
  return window;
}

namespace {

// The title: in the top row between the back control and the coin balance on a wide screen; on
// a narrow one a row of its own under them, as wide as the screen.
Text& ScreenTitle(Transform& screen, const std::string& title) {
  SceneObject& object = CreateElement("_Screen Title", screen, {0.5f, 0.0f}, {0, TITLE_HEIGHT});
  AdaptivePlacement& placement = object.AddComponent<AdaptivePlacement>();
  placement.minWidth = TITLE_BESIDE_WIDTH;
  // The same width is taken off both sides, which keeps the title centred on the screen; the back
  // control has to fit into this reserve too.
  const float beside = MARGIN + COINS_WIDTH + GAP;
  placement.wide = {{0, 0}, {1, 0}, {0.5f, 0}, {0, MARGIN}, {-2 * beside, TITLE_HEIGHT}};
  placement.narrow = {{0, 0}, {1, 0}, {0.5f, 0}, {0, TOP_ROW + GAP / 2}, {-2 * MARGIN, TITLE_HEIGHT}};
  Text& text = AddText(object, title, TITLE_FONT, palette::TITLE_GOLD);
  text.bold = true;
  text.bestFit = true;
  text.wrap = false;
  text.minFontSize = 28;
  return text;
}

}  // namespace

ScreenFrame CreateScreenFrame(SceneObject& screen, const std::string& title, const std::string& bodyName, const std::string& backLabel,
                              TextAnchor bodyAlignment) {
  ScreenFrame frame;
  Transform& at = screen.GetTransform();
  // With an empty label no button is made and frame.back keeps its initial value.
  if (!backLabel.empty()) frame.back = &CreateButton("_Back", at, backLabel, {0, 0}, BACK_SIZE, {MARGIN, MARGIN}, palette::QUIET);
  frame.title = &ScreenTitle(at, title);
  // The body starts under the title's row, wherever the title stands.
  SceneObject& view = CreateScrollColumn(bodyName, at, {0, TOP_ROW, 0, 0}, GAP, bodyAlignment);
  AdaptivePlacement& placement = view.AddComponent<AdaptivePlacement>();
  // The same threshold as in ScreenTitle, so title and body switch together; with different ones
  // the title's row could overlap the body or leave a gap.
  placement.minWidth = TITLE_BESIDE_WIDTH;
  // Read from the rectangle CreateScrollColumn has just set, so this must come after that call.
  placement.wide = AdaptivePlacement::Placement::Of(*view.GetComponent<RectTransform>());
  placement.narrow = placement.wide;
  // Moving the centre down by half of what the height loses lowers only the top edge: if title and
  // gap take 80, the centre goes down 40 and the bottom stays.
  placement.narrow.anchoredPosition.y += (TITLE_HEIGHT + GAP) * 0.5f;
  placement.narrow.sizeDelta.y -= TITLE_HEIGHT + GAP;
  frame.body = &view;
  return frame;
}

StarManager& AddStars(const std::string& name, Transform& parent, Vec2 anchor, float starSize, Vec2 offset) {
  // Three stars and two gaps of 4: a star size of 40 gives a row of 128, with the stars at 0, 44
  // and 88.
  SceneObject& row = CreateElement(name, parent, anchor, {starSize * 3 + 8, starSize}, offset);
  StarManager& stars = row.AddComponent<StarManager>();
  stars.emptyStar = Sprites::EmptyStar();
  stars.filledStar = Sprites::FilledStar();
  for (int i = 0; i < 3; ++i) {
    SceneObject& star = CreateElement("Star " + std::to_string(i + 1), row.GetTransform(), {0.0f, 0.5f}, {starSize, starSize},
                                      {static_cast<float>(i) * (starSize + 4), 0});
    Image& image = AddImage(star, Color::White());
    image.SetSprite(Sprites::EmptyStar());
    image.preserveAspect = true;
    // Added from left to right, so the list's order matches the row's; each star starts out with
    // the empty picture.
    stars.stars.emplace_back(image);
  }
  return stars;
}

}  // namespace ui
