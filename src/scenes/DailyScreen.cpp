#include "scenes/DailyScreen.h"

#include <string>

#include "menus/DailyBoardScreen.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreen.h"
#include "menus/MenuScreenId.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "scenes/UiBuilder.h"

namespace {

using namespace ui::palette;

// Side by side in a landscape 1280 by 720, one above the other in an upright 720 by 1280.
constexpr Vec2 TODAY_PANEL{520, 500};
constexpr Vec2 PAST_PANEL{420, 500};
constexpr float PANEL_SPACING = 24;
constexpr float PAST_ROW_HEIGHT = 44;
constexpr float PAST_ROW_STEP = 50;
// The back control and the coin balance at the top corners; the title keeps clear of them.
constexpr float SIDE_CONTROLS_WIDTH = 240;

Text& Line(const std::string& name, Transform& parent, const std::string& text, float fontSize, Vec2 size, Vec2 offset,
           Color color = SOFT_WHITE, TextAnchor alignment = TextAnchor::MIDDLE_CENTER, Vec2 anchor = {0.5f, 0.0f}) {
  SceneObject& object = ui::CreateElement(name, parent, anchor, size, offset);
  Text& label = ui::AddText(object, text, fontSize, color, alignment);
  label.bestFit = true;
  label.wrap = false;
  return label;
}

SceneObject& Panel(const std::string& name, Transform& parent, Vec2 size, const std::string& title) {
  SceneObject& panel = ui::CreateElement(name, parent, {0.5f, 0.5f}, size);
  LayoutElement& element = panel.AddComponent<LayoutElement>();
  element.preferredWidth = size.x;
  element.preferredHeight = size.y;
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  Line("_Panel Title", panel.GetTransform(), title, 40, {size.x - 40, 52}, {0, 16}, TITLE_GOLD).bold = true;
  return panel;
}

// The title between the back control and the coin balance, the date and the world's rules below.
void Heading(Transform& at, DailyBoardScreen& board) {
  SceneObject& title = ui::CreateElement("_Screen Title", at, {0.5f, 0.0f}, {0, 90}, {0, 20});
  RectTransform& rect = *title.GetComponent<RectTransform>();
  rect.anchorMin.x = 0;
  rect.anchorMax.x = 1;
  rect.sizeDelta.x = -2 * SIDE_CONTROLS_WIDTH;
  Text& text = ui::AddText(title, "Daily Run", 60, TITLE_GOLD);
  text.bold = true;
  text.bestFit = true;
  text.wrap = false;
  board.dateText = &Line("_DailyDate", at, "", 32, {640, 40}, {0, 108}, Color::White());
  board.worldText = &Line("_DailyWorld", at, "", 28, {640, 36}, {0, 148});
}

void TodayPanel(Transform& panels, DailyBoardScreen& board) {
  Transform& in = Panel("_DailyToday", panels, TODAY_PANEL, "Today").GetTransform();
  constexpr float WIDTH = TODAY_PANEL.x - 40;
  Text& score = Line("_DailyScore", in, "", 42, {WIDTH, 50}, {0, 74}, Color::White());
  score.bold = true;
  board.scoreText = &score;
  board.newBestText = &Line("_DailyNewBest", in, "", 28, {WIDTH, 34}, {0, 126}, TITLE_GOLD);
  board.bestText = &Line("_DailyBest", in, "", 34, {WIDTH, 42}, {0, 162}, TITLE_GOLD);
  board.attemptsText = &Line("_DailyAttempts", in, "", 28, {WIDTH, 34}, {0, 208});
  board.scoresText = &Line("_DailyScores", in, "", 26, {WIDTH, 32}, {0, 244});
  // The text to share, on a card of its own as it will read where it is pasted.
  SceneObject& card = ui::CreateElement("_DailyShareCard", in, {0.5f, 0.0f}, {WIDTH, 60}, {0, 290});
  ui::AddImage(card, CARD, 14).raycastTarget = false;
  board.shareText = &Line("_DailyShareText", card.GetTransform(), "", 30, {WIDTH - 24, 52}, {0, 0}, Color::White(),
                          TextAnchor::MIDDLE_CENTER, {0.5f, 0.5f});
  board.shareNote = &Line("_DailyShareNote", in, "", 24, {WIDTH, 30}, {0, 356});
  board.shareButton = &ui::CreateButton("_DailyShare", in, "Share", {0.0f, 1.0f}, {200, 84}, {24, -24});
  board.playButton = &ui::CreateButton("_DailyPlay", in, "Play", {1.0f, 1.0f}, {240, 84}, {-24, -24}, PRIMARY);
}

void PastPanel(Transform& panels, DailyBoardScreen& board) {
  Transform& in = Panel("_DailyPast", panels, PAST_PANEL, "Past days").GetTransform();
  constexpr float WIDTH = PAST_PANEL.x - 40;
  board.streakText = &Line("_DailyStreak", in, "", 34, {WIDTH, 44}, {0, 74}, TITLE_GOLD);
  board.noPastDaysText = &Line("_DailyNoPast", in, "No past days yet", 28, {WIDTH, 40}, {0, 132});
  for (int i = 0; i < DailyScreen::PAST_DAYS_SHOWN; ++i) {
    SceneObject& row = ui::CreateElement("_Past Day " + std::to_string(i + 1), in, {0.5f, 0.0f}, {WIDTH, PAST_ROW_HEIGHT},
                                         {0, 128 + PAST_ROW_STEP * static_cast<float>(i)});
    ui::AddImage(row, CARD, 10).raycastTarget = false;
    DailyBoardScreen::PastRow past;
    past.row = &row;
    past.date = &Line("_Date", row.GetTransform(), "", 26, {220, PAST_ROW_HEIGHT}, {16, 0}, SOFT_WHITE, TextAnchor::MIDDLE_LEFT,
                      {0.0f, 0.5f});
    past.best = &Line("_Best", row.GetTransform(), "", 28, {120, PAST_ROW_HEIGHT}, {-16, 0}, TITLE_GOLD, TextAnchor::MIDDLE_RIGHT,
                      {1.0f, 0.5f});
    board.pastRows.push_back(past);
  }
}

}  // namespace

DailyBoardScreen& DailyScreen::Build(Transform& menusParent) {
  SceneObject& screen = ui::CreateStretched(MenuNavigator::ScreenName(DAILY_SCREEN), menusParent);
  screen.SetActive(false);
  Transform& at = screen.GetTransform();
  Button& back = ui::CreateButton("_Back", at, "Back", {0.0f, 0.0f}, {170, 76}, {24, 24}, QUIET);
  back.onClick.AddListener([] { MenuNavigator::INSTANCE->OnBackPressed(); });
  DailyBoardScreen& board = screen.AddComponent<DailyBoardScreen>();
  Heading(at, board);

  SceneObject& panels = ui::CreateStretched("_DailyPanels", at);
  RectTransform& area = *panels.GetComponent<RectTransform>();
  area.anchoredPosition = {0, 96};
  area.sizeDelta = {-40, -200};
  LayoutGroup& layout = panels.AddComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  layout.spacing = PANEL_SPACING;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;
  TodayPanel(panels.GetTransform(), board);
  PastPanel(panels.GetTransform(), board);

  MenuScreen& first = screen.AddComponent<MenuScreen>();
  first.firstSelected = board.playButton.Get();
  return board;
}
