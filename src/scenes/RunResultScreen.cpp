#include "scenes/RunResultScreen.h"

#include <string>

#include "menus/RunResultGiver.h"
#include "menus/RunResultPopup.h"
#include "menus/StarManager.h"
#include "platform/LayoutGroup.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {

using namespace ui::palette;
constexpr Color COVER{0.0f, 0.0f, 0.03f, 0.72f};
// Opaque: the screen under it shows only around it.
constexpr Color WINDOW_PANEL{0.06f, 0.08f, 0.18f, 0.98f};
// As wide as an upright phone allows, up to this; as tall as its lines and buttons, scrolling on
// a screen too short for them.
constexpr float WINDOW_WIDTH = 660;
constexpr float LINE_WIDTH = 600;
constexpr Vec2 BUTTON{200, ui::CONTROL_HEIGHT};
constexpr float STAR_SIZE = 52;

// A line of the column, as tall as its text at the player's text size; a hidden one leaves no gap.
Text& Line(const std::string& name, Transform& lines, const std::string& text, float height, float fontSize, Color color) {
  Text& label = ui::CreateParagraph(name, lines, text, fontSize, LINE_WIDTH, color, TextAnchor::MIDDLE_CENTER, height);
  label.bestFit = true;
  label.wrap = false;
  return label;
}

// The coins of the run: the coin and "+60" beside it, centred together.
Text& CoinsLine(Transform& lines) {
  SceneObject& line = ui::CreateGroup("_Result Coins", lines, LayoutDirection::HORIZONTAL, 10);
  SceneObject& icon = ui::CreateElement("_Coin Icon", line.GetTransform(), {0.5f, 0.5f}, {48, 48});
  ui::SetLayoutSize(icon, {48, 48});
  ui::AddImage(icon, Color::White()).SetSprite(Sprites::Coin());
  Text& text = ui::CreateParagraph("_Result Coins Text", line.GetTransform(), "+0", 40, 160, TITLE_GOLD, TextAnchor::MIDDLE_LEFT, 54);
  text.bold = true;
  text.bestFit = true;
  text.wrap = false;
  return text;
}

}  // namespace

RunResultPopup& RunResultScreen::Build(Transform& popupParent) {
  SceneObject& popupObject = ui::CreateStretched("_Run Result", popupParent);
  popupObject.GetTransform().SetSiblingIndex(0);
  // Dims the whole screen behind and takes its clicks and the focus.
  ui::CreateCover("_Dim", popupObject.GetTransform(), COVER);
  SceneObject& panel = ui::CreateDialogWindow("_Result Window", popupObject.GetTransform(), WINDOW_WIDTH, {24, 18, 24, 24}, 12, WINDOW_PANEL);
  panel.GetComponent<LayoutGroup>()->controlChildWidth = true;
  Transform& at = panel.GetTransform();
  Text& titleText = ui::CreateParagraph("_Result Title", at, "Run Over", 54, LINE_WIDTH, TITLE_GOLD, TextAnchor::MIDDLE_CENTER, 64);
  titleText.bold = true;
  titleText.bestFit = true;
  titleText.wrap = false;

  SceneObject& column = ui::CreateGroup("_Result Lines", at, LayoutDirection::VERTICAL, 6);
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
  StarManager& stars = ui::AddStars("_Result Stars", lines, {0.5f, 0.0f}, STAR_SIZE);
  ui::SetLayoutSize(stars.GetSceneObject(), {STAR_SIZE * 3 + 8, STAR_SIZE});
  settings.stars = &stars;
  settings.coinsText = &CoinsLine(lines);
  Text& extra = Line("_Result Extra", lines, "", 44, 30, SOFT_WHITE);
  extra.GetSceneObject().SetActive(false);
  settings.extraLine = &extra;

  // Side by side where they fit, else one under the other.
  SceneObject& row = ui::CreateGroup("_Result Buttons", at, LayoutDirection::HORIZONTAL, 18, TextAnchor::MIDDLE_CENTER, true);
  Transform& buttons = row.GetTransform();
  Button& again = ui::CreateLayoutButton("_Play Again", buttons, "Play again", BUTTON, PRIMARY);
  Button& menu = ui::CreateLayoutButton("_Result Menu", buttons, "Menu", BUTTON, QUIET);
  Button& spare = ui::CreateLayoutButton("_Result Extra Button", buttons, "", BUTTON, SECONDARY);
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
