#pragma once
// Small helpers for authoring interface objects in scene builders.

#include <string>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

namespace ui {

// The menus' palette: panels of deep blue over a night sky, gold titles, and a colour for each
// kind of button. Every screen of the menu scene takes these from here; a colour that one
// screen alone uses stays with its builder.
namespace palette {
constexpr Color PANEL{0.08f, 0.11f, 0.24f, 0.92f};
constexpr Color CARD{0.11f, 0.15f, 0.31f, 0.96f};  // a row or a button face on a panel
constexpr Color TITLE_GOLD{1.0f, 0.85f, 0.2f, 1};
constexpr Color SOFT_WHITE{0.86f, 0.89f, 1.0f, 1};  // body texts and secondary lines
constexpr Color PRIMARY{1.0f, 0.5f, 0.08f, 1};      // the button that starts a run
constexpr Color SECONDARY{0.16f, 0.55f, 0.95f, 1};  // every other button
constexpr Color QUIET{0.22f, 0.27f, 0.45f, 1};      // back, close, no
}  // namespace palette

// A canvas at the top level of the scene, on the interface layer.
SceneObject& CreateCanvas(const std::string& name, int sortingOrder = 0);
// An element with a rectangle placed at an anchor of its parent.
SceneObject& CreateElement(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
// An element that fills its parent.
SceneObject& CreateStretched(const std::string& name, Transform& parent, float inset = 0.0f);
Text& AddText(SceneObject& object, const std::string& text, float fontSize, Color color = Color::White(),
              TextAnchor alignment = TextAnchor::MIDDLE_CENTER);
Image& AddImage(SceneObject& object, Color color, float cornerRadius = 0.0f);
// A button: a rounded panel with a centred label child named "Text".
Button& CreateButton(const std::string& name, Transform& parent, const std::string& label, Vec2 anchor, Vec2 size,
                     Vec2 offset = {0, 0}, Color color = palette::SECONDARY);

}  // namespace ui
