#include "scenes/UiBuilder.h"

#include "menus/StarManager.h"
#include "platform/LayoutElement.h"
#include "scenes/Sprites.h"

namespace ui {

SceneObject& CreateCanvas(const std::string& name, int sortingOrder) {
  SceneObject& object = SceneObject::Create(name);
  object.SetLayer(UI_LAYER);
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  object.AddComponent<RectTransform>().Stretch();
  return object;
}

SceneObject& CreateElement(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
  SceneObject& object = SceneObject::Create(name, &parent);
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Place(anchor, size, offset);
  return object;
}

SceneObject& CreateStretched(const std::string& name, Transform& parent, float inset) {
  SceneObject& object = SceneObject::Create(name, &parent);
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Stretch(inset);
  return object;
}

Text& AddText(SceneObject& object, const std::string& text, float fontSize, Color color, TextAnchor alignment) {
  Text& label = object.AddComponent<Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.SetColor(color);
  label.alignment = alignment;
  label.outline = Color(0, 0, 0, 0.6f);
  return label;
}

Image& AddImage(SceneObject& object, Color color, float cornerRadius) {
  Image& image = object.AddComponent<Image>();
  image.SetColor(color);
  image.cornerRadius = cornerRadius;
  return image;
}

Button& CreateButton(const std::string& name, Transform& parent, const std::string& label, Vec2 anchor, Vec2 size,
                     Vec2 offset, Color color) {
  SceneObject& object = CreateElement(name, parent, anchor, size, offset);
  AddImage(object, color, 18.0f);
  Button& button = object.AddComponent<Button>();
  SceneObject& text = CreateStretched("Text", object.GetTransform(), 8.0f);
  AddText(text, label, size.y * 0.42f).bestFit = true;
  return button;
}

Button& ListButton(const std::string& name, Transform& parent, const std::string& text, Vec2 size, Color color) {
  Button& button = CreateButton(name, parent, text, {0.5f, 0.5f}, size, {0, 0}, color);
  LayoutElement& element = button.GetSceneObject().AddComponent<LayoutElement>();
  element.preferredWidth = size.x;
  element.preferredHeight = size.y;
  return button;
}

StarManager& AddStars(const std::string& name, Transform& parent, Vec2 anchor, float starSize, Vec2 offset) {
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
    stars.stars.emplace_back(image);
  }
  return stars;
}

}  // namespace ui
