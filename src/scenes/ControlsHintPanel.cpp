#include "scenes/ControlsHintPanel.h"

#include <string>

#include "run/ControlsHint.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {
constexpr Color BACK{0.05f, 0.06f, 0.12f, 0.78f};
constexpr float ARROW = 64;
constexpr float MARGIN = 16;
// The least width: the two arrows and a few words between them.
constexpr float LEAST_WIDTH = 360;
}  // namespace

SceneObject& ControlsHintPanel::Build(Transform& parent, Vec2 anchor, Vec2 offset) {
  // As wide as the parent allows (clear of its edges) up to SIZE; a layout group sizes it as it
  // sizes its other children.
  SceneObject& panel = ui::CreateElement(NAME, parent, anchor, SIZE, offset);
  RectTransform& rect = *panel.GetComponent<RectTransform>();
  rect.anchorMin.x = 0.0f;
  rect.anchorMax.x = 1.0f;
  rect.sizeDelta.x = -2 * MARGIN;
  ui::SetLayoutSize(panel, SIZE, {LEAST_WIDTH, -1}).maxWidth = SIZE.x;
  ui::AddImage(panel, BACK, 22).raycastTarget = false;
  SceneObject& left = ui::CreateElement("_HintLeft", panel.GetTransform(), {0.0f, 0.5f}, {ARROW, ARROW}, {MARGIN, 0});
  ui::AddImage(left, Color::White()).SetSprite(Sprites::ArrowLeft());
  SceneObject& right = ui::CreateElement("_HintRight", panel.GetTransform(), {1.0f, 0.5f}, {ARROW, ARROW}, {-MARGIN, 0});
  ui::AddImage(right, Color::White()).SetSprite(Sprites::ArrowRight());
  left.GetComponent<Image>()->raycastTarget = false;
  right.GetComponent<Image>()->raycastTarget = false;
  // Between the arrows, a margin clear of each; on a narrow panel the words take two lines.
  SceneObject& text = ui::CreateStretched("_ControlsHintText", panel.GetTransform());
  text.GetComponent<RectTransform>()->sizeDelta = {-2 * (ARROW + 2 * MARGIN), -12};
  Text& words = ui::AddText(text, std::string(ControlsHint::TEXT), 30, ui::palette::SOFT_WHITE);
  words.bestFit = true;
  words.wrap = true;
  return panel;
}
