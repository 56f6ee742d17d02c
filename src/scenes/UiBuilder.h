#pragma once
// Small helpers for authoring interface objects in scene builders, and the rules every screen's
// layout keeps so that it fits phones upright and turned, tablets and desktop windows alike:
// controls at least CONTROL_HEIGHT tall (a fingertip on a phone), content in scroll views that
// read on when it is taller than the screen, rows that wrap or turn into columns when narrow, texts
// that fit their rows at the player's text size. A screen built with these builders gets the
// rules without more.

#include <string>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

class StarManager;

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
constexpr Color DIM{0.0f, 0.0f, 0.03f, 0.72f};      // over the screen behind a dialog
}  // namespace palette

// The layout's measures, in canvas units.
constexpr float MARGIN = 16;           // from the safe area's edges
constexpr float CONTROL_HEIGHT = 84;   // the least height and width of a control (Canvas::smallestControl)
constexpr float GAP = 12;              // between controls and panels
constexpr Vec2 BACK_SIZE{170, CONTROL_HEIGHT};
constexpr float COINS_WIDTH = 236;     // the coin balance at the top right of every menu screen
constexpr float TOP_ROW = MARGIN + CONTROL_HEIGHT;  // the bottom of the back control and the balance
// A screen at least this wide keeps its title in the top row, between the back control and the
// coin balance; a narrower one gives the title a row of its own under them.
constexpr float TITLE_BESIDE_WIDTH = 900;
constexpr float TITLE_HEIGHT = 84;
constexpr float TITLE_FONT = 56;
// Below this height a screen is a phone held sideways: columns turn into rows.
constexpr float SHORT_SCREEN = 640;
// Below this width a screen is a phone held upright (or a small tablet): rows turn into columns.
constexpr float NARROW_SCREEN = 760;

// A canvas at the top level of the scene, on the interface layer, with the menus' measures.
SceneObject& CreateCanvas(const std::string& name, int sortingOrder = 0);
// An element with a rectangle placed at an anchor of its parent.
SceneObject& CreateElement(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
// An element that fills its parent.
SceneObject& CreateStretched(const std::string& name, Transform& parent, float inset = 0.0f);
// A plain colour over the whole screen, under the notches too, that takes the pointers from what
// lies behind it (the dim behind a dialog).
SceneObject& CreateCover(const std::string& name, Transform& parent, Color color);
Text& AddText(SceneObject& object, const std::string& text, float fontSize, Color color = Color::White(),
              TextAnchor alignment = TextAnchor::MIDDLE_CENTER);
Image& AddImage(SceneObject& object, Color color, float cornerRadius = 0.0f);
// Its size in a layout group: preferred, and the least it may shrink to (-1: not below preferred).
LayoutElement& SetLayoutSize(SceneObject& object, Vec2 preferred, Vec2 least = {-1, -1});
// A button: a rounded panel with a centred label child named "Text" that shrinks to fit.
Button& CreateButton(const std::string& name, Transform& parent, const std::string& label, Vec2 anchor, Vec2 size,
                     Vec2 offset = {0, 0}, Color color = palette::SECONDARY);
// A button that a layout group places: at least CONTROL_HEIGHT tall, shrinking to minWidth
// (-1: not at all) when the row is short of room.
Button& CreateLayoutButton(const std::string& name, Transform& parent, const std::string& label, Vec2 size,
                           Color color = palette::SECONDARY, float minWidth = -1);
// A label that a layout group places: as tall as its text needs at the width it is given (at
// least minHeight), wrapping its words.
Text& CreateParagraph(const std::string& name, Transform& parent, const std::string& text, float fontSize, float width,
                      Color color = palette::SOFT_WHITE, TextAnchor alignment = TextAnchor::MIDDLE_CENTER, float minHeight = 0);
// A group of children in a row or a column, spacing apart, aligned as told; it grows along its
// direction to fit them (a wrapping row grows downwards).
SceneObject& CreateGroup(const std::string& name, Transform& parent, LayoutDirection direction, float spacing,
                         TextAnchor alignment = TextAnchor::MIDDLE_CENTER, bool wrap = false);
// A scroll view filling its parent but for the insets (left, top, right, bottom) that is a column
// of its children, spacing apart and aligned as told (centred while they fit the view, read on
// by scrolling when they do not).
SceneObject& CreateScrollColumn(const std::string& name, Transform& parent, Vec4 insets, float spacing,
                                TextAnchor alignment = TextAnchor::UPPER_CENTER);
// A dialog's window over a popup, centred: a column of its children (the caller may make it a row
// that wraps) as tall as they are, at most maxWidth wide and the screen's height less the margins,
// scrolling beyond, on a rounded panel of that colour.
SceneObject& CreateDialogWindow(const std::string& name, Transform& popup, float maxWidth, Vec4 padding, float spacing, Color panel,
                                float radius = 28, Vec2 preferred = {-1, -1});

// The frame of a menu screen: the back control at the top left (none without a label), the
// title "_Screen Title" (in the top row on a wide screen, under it on a narrow one) and the body,
// a scroll column under the title, named bodyName, that the screen fills.
struct ScreenFrame {
  Button* back = nullptr;
  Text* title = nullptr;
  SceneObject* body = nullptr;
};
ScreenFrame CreateScreenFrame(SceneObject& screen, const std::string& title, const std::string& bodyName,
                              const std::string& backLabel = "Back", TextAnchor bodyAlignment = TextAnchor::UPPER_CENTER);

// A row of three stars (the empty picture until the row's StarManager fills some), each
// starSize square.
StarManager& AddStars(const std::string& name, Transform& parent, Vec2 anchor, float starSize, Vec2 offset = {0, 0});

}  // namespace ui
