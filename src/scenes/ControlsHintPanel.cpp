#include "scenes/ControlsHintPanel.h"

#include <string>

#include "run/ControlsHint.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {
constexpr Color BACK{0.05f, 0.06f, 0.12f, 0.78f};
constexpr float ARROW = 64;
constexpr float MARGIN = 16;
}  // namespace

SceneObject& ControlsHintPanel::Build(Transform& parent, Vec2 anchor, Vec2 offset) {
  SceneObject& panel = ui::CreateElement(NAME, parent, anchor, SIZE, offset);
  ui::AddImage(panel, BACK, 22).raycastTarget = false;
  SceneObject& left = ui::CreateElement("_HintLeft", panel.GetTransform(), {0.0f, 0.5f}, {ARROW, ARROW}, {MARGIN, 0});
  ui::AddImage(left, Color::White()).SetSprite(Sprites::ArrowLeft());
  SceneObject& right = ui::CreateElement("_HintRight", panel.GetTransform(), {1.0f, 0.5f}, {ARROW, ARROW}, {-MARGIN, 0});
  ui::AddImage(right, Color::White()).SetSprite(Sprites::ArrowRight());
  left.GetComponent<Image>()->raycastTarget = false;
  right.GetComponent<Image>()->raycastTarget = false;
  SceneObject& text = ui::CreateElement("_ControlsHintText", panel.GetTransform(), {0.5f, 0.5f},
                                        {SIZE.x - 2 * (ARROW + 2 * MARGIN), SIZE.y - 12});
  ui::AddText(text, std::string(ControlsHint::TEXT), 30, ui::palette::SOFT_WHITE).bestFit = true;
  return panel;
}
