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
                     Vec2 offset = {0, 0}, Color color = Color(0.16f, 0.55f, 0.95f, 1));

}  // namespace ui
