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
// Narrow enough for an upright screen (720 canvas units wide), short enough for a wide one.
constexpr Vec2 WINDOW{660, 620};
constexpr float LINE_WIDTH = 600;
constexpr Vec2 BUTTON{200, 84};

Text& Line(const std::string& name, Transform& window, const std::string& text, float top, float height, float fontSize, Color color) {
  SceneObject& line = ui::CreateElement(name, window, {0.5f, 0.0f}, {LINE_WIDTH, height}, {0, top});
  Text& label = ui::AddText(line, text, fontSize, color);
  label.bestFit = true;
  label.wrap = false;
  return label;
}

// The coins of the run: the coin and "+60" beside it, centred together.
Text& CoinsLine(Transform& window, float top) {
  SceneObject& line = ui::CreateElement("_Result Coins", window, {0.5f, 0.0f}, {240, 54}, {0, top});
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
  ui::AddImage(panel, PANEL, 28);
  Transform& window = panel.GetTransform();

  Line("_Result Title", window, "Run Over", 18, 64, 54, TITLE_GOLD).bold = true;
  RunResultPopupSettings settings;
  settings.worldText = &Line("_Result World", window, "", 84, 40, 30, SOFT_WHITE);
  Text& score = Line("_Result Score", window, "", 136, 84, 64, Color::White());
  score.bold = true;
  settings.scoreText = &score;
  settings.bestText = &Line("_Result Best", window, "", 222, 46, 34, SOFT_WHITE);
  Text& newBest = Line("_Result New Best", window, "", 270, 44, 34, TITLE_GOLD);
  newBest.bold = true;
  settings.newBestText = &newBest;
  settings.stars = &ui::AddStars("_Result Stars", window, {0.5f, 0.0f}, 52, {0, 322});
  settings.coinsText = &CoinsLine(window, 384);
  Text& extra = Line("_Result Extra", window, "", 446, 44, 30, SOFT_WHITE);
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
