#include "scenes/RunResultScreen.h"

#include <string>

#include "menus/RunResultGiver.h"
#include "menus/RunResultPopup.h"
#include "menus/StarManager.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {

using namespace ui::palette;
constexpr Color COVER{0.0f, 0.0f, 0.03f, 0.72f};
// Opaque: the screen under it shows only around it.
constexpr Color WINDOW_PANEL{0.06f, 0.08f, 0.18f, 0.98f};
// Narrow enough for an upright screen (720 canvas units wide), short enough for a wide one.
constexpr Vec2 WINDOW{660, 600};
// The lines between the title and the buttons; those hidden leave no gap.
constexpr float LINES_TOP = 84;
constexpr float LINES_HEIGHT = 370;
constexpr float LINE_WIDTH = 600;
constexpr Vec2 BUTTON{200, 84};

// A line of the column, which a layout group stacks.
SceneObject& InColumn(SceneObject& line, float height) {
  line.AddComponent<LayoutElement>().preferredHeight = height;
  return line;
}

Text& Line(const std::string& name, Transform& lines, const std::string& text, float height, float fontSize, Color color) {
  SceneObject& line = InColumn(ui::CreateElement(name, lines, {0.5f, 0.0f}, {LINE_WIDTH, height}), height);
  Text& label = ui::AddText(line, text, fontSize, color);
  label.bestFit = true;
  label.wrap = false;
  return label;
}

// The coins of the run: the coin and "+60" beside it, centred together.
Text& CoinsLine(Transform& lines) {
  SceneObject& line = InColumn(ui::CreateElement("_Result Coins", lines, {0.5f, 0.0f}, {240, 54}), 54);
  SceneObject& icon = ui::CreateElement("_Coin Icon", line.GetTransform(), {0.0f, 0.5f}, {48, 48}, {20, 0});
  ui::AddImage(icon, Color::White()).SetSprite(Sprites::Coin());
  SceneObject& amount = ui::CreateElement("_Result Coins Text", line.GetTransform(), {0.0f, 0.5f}, {160, 54}, {78, 0});
  Text& text = ui::AddText(amount, "+0", 40, TITLE_GOLD, TextAnchor::MIDDLE_LEFT);
  text.bold = true;
  text.bestFit = true;
  return text;
}

}  // namespace

RunResultPopup& RunResultScreen::Build(Transform& popupParent) {
  SceneObject& popupObject = ui::CreateStretched("_Run Result", popupParent);
  popupObject.GetTransform().SetSiblingIndex(0);
  // Dims the screen behind and takes its clicks and the focus.
  ui::AddImage(popupObject, COVER);
  SceneObject& panel = ui::CreateElement("_Result Window", popupObject.GetTransform(), {0.5f, 0.5f}, WINDOW);
  ui::AddImage(panel, WINDOW_PANEL, 28);
  Transform& window = panel.GetTransform();
  SceneObject& title = ui::CreateElement("_Result Title", window, {0.5f, 0.0f}, {LINE_WIDTH, 64}, {0, 18});
  Text& titleText = ui::AddText(title, "Run Over", 54, TITLE_GOLD);
  titleText.bold = true;
  titleText.bestFit = true;

  SceneObject& column = ui::CreateElement("_Result Lines", window, {0.5f, 0.0f}, {LINE_WIDTH, LINES_HEIGHT}, {0, LINES_TOP});
  LayoutGroup& stack = column.AddComponent<LayoutGroup>();
  stack.spacing = 6;
  stack.childAlignment = TextAnchor::MIDDLE_CENTER;
  Transform& lines = column.GetTransform();
  RunResultPopupSettings settings;
  settings.worldText = &Line("_Result World", lines, "", 40, 30, SOFT_WHITE);
  Text& score = Line("_Result Score", lines, "", 84, 64, Color::White());
  score.bold = true;
  settings.scoreText = &score;
  settings.bestText = &Line("_Result Best", lines, "", 46, 34, SOFT_WHITE);
  Text& newBest = Line("_Result New Best", lines, "", 44, 34, TITLE_GOLD);
  newBest.bold = true;
  settings.newBestText = &newBest;
  StarManager& stars = ui::AddStars("_Result Stars", lines, {0.5f, 0.0f}, 52);
  InColumn(stars.GetSceneObject(), 52);
  settings.stars = &stars;
  settings.coinsText = &CoinsLine(lines);
  Text& extra = Line("_Result Extra", lines, "", 44, 30, SOFT_WHITE);
  extra.GetSceneObject().SetActive(false);
  settings.extraLine = &extra;

  SceneObject& row = ui::CreateElement("_Result Buttons", window, {0.5f, 1.0f}, {WINDOW.x - 20, BUTTON.y + 8}, {0, -24});
  LayoutGroup& layout = row.AddComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.spacing = 18;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;
  Button& again = ui::ListButton("_Play Again", row.GetTransform(), "Play again", BUTTON, PRIMARY);
  Button& menu = ui::ListButton("_Result Menu", row.GetTransform(), "Menu", BUTTON, QUIET);
  Button& spare = ui::ListButton("_Result Extra Button", row.GetTransform(), "", BUTTON, SECONDARY);
  spare.GetSceneObject().SetActive(false);
  settings.playAgainButton = &again;
  settings.extraButton = &spare;

  RunResultPopup& popup = popupObject.AddComponent<RunResultPopup>();
  static_cast<RunResultPopupSettings&>(popup) = settings;
  again.onClick.AddListener([&popup] { popup.OnPlayAgain(); });
  menu.onClick.AddListener([&popup] { popup.Close(); });
  SceneObject::Create("_RunResultGiver").AddComponent<RunResultGiver>().popup = &popup;
  return popup;
}
