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

// Side by side on a wide screen, one above the other on a narrow one, each shrinking to the
// narrowest phone.
constexpr float TODAY_WIDTH = 520;
constexpr float PAST_WIDTH = 420;
constexpr float PANEL_LEAST_WIDTH = 300;
constexpr float PANEL_SPACING = 24;
constexpr Vec4 PANEL_PADDING{22, 16, 22, 22};
constexpr float PAST_ROW_HEIGHT = 44;
// On a row of its own: as wide as its panel.
constexpr float WHOLE_ROW = 1e4f;

// A line of a panel on a row of its own, as tall as its words need.
Text& Line(const std::string& name, Transform& parent, const std::string& text, float fontSize, float minHeight, Color color = SOFT_WHITE) {
  return ui::CreateParagraph(name, parent, text, fontSize, WHOLE_ROW, color, TextAnchor::MIDDLE_CENTER, minHeight);
}

// A panel of lines, each on a row of its own, and buttons side by side under them where they fit.
SceneObject& Panel(const std::string& name, Transform& parent, float width, const std::string& title) {
  SceneObject& panel = ui::CreateGroup(name, parent, LayoutDirection::HORIZONTAL, 12, TextAnchor::UPPER_CENTER, true);
  ui::SetLayoutSize(panel, {width, 100}, {PANEL_LEAST_WIDTH, -1});
  panel.GetComponent<LayoutGroup>()->padding = PANEL_PADDING;
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  Text& heading = Line("_Panel Title", panel.GetTransform(), title, 40, 52, TITLE_GOLD);
  heading.bold = true;
  return panel;
}

void TodayPanel(Transform& panels, DailyBoardScreen& board) {
  Transform& in = Panel("_DailyToday", panels, TODAY_WIDTH, "Today").GetTransform();
  Text& score = Line("_DailyScore", in, "", 42, 50, Color::White());
  score.bold = true;
  board.scoreText = &score;
  board.newBestText = &Line("_DailyNewBest", in, "", 28, 34, TITLE_GOLD);
  board.bestText = &Line("_DailyBest", in, "", 34, 42, TITLE_GOLD);
  board.attemptsText = &Line("_DailyAttempts", in, "", 28, 34);
  board.scoresText = &Line("_DailyScores", in, "", 26, 32);
  // The text to share, on a card of its own as it will read where it is pasted.
  SceneObject& card = ui::CreateGroup("_DailyShareCard", in, LayoutDirection::VERTICAL, 0);
  ui::SetLayoutSize(card, {WHOLE_ROW, 60}, {0, -1});
  card.GetComponent<LayoutGroup>()->padding = {12, 4, 12, 4};
  card.GetComponent<LayoutGroup>()->controlChildWidth = true;
  ui::AddImage(card, CARD, 14).raycastTarget = false;
  board.shareText = &Line("_DailyShareText", card.GetTransform(), "", 30, 52, Color::White());
  board.shareNote = &Line("_DailyShareNote", in, "", 24, 30);
  board.shareButton = &ui::CreateLayoutButton("_DailyShare", in, "Share", {200, ui::CONTROL_HEIGHT}, SECONDARY, 150);
  board.playButton = &ui::CreateLayoutButton("_DailyPlay", in, "Play", {240, ui::CONTROL_HEIGHT}, PRIMARY, 150);
}

void PastPanel(Transform& panels, DailyBoardScreen& board) {
  Transform& in = Panel("_DailyPast", panels, PAST_WIDTH, "Past days").GetTransform();
  board.streakText = &Line("_DailyStreak", in, "", 34, 44, TITLE_GOLD);
  board.noPastDaysText = &Line("_DailyNoPast", in, "No past days yet", 28, 40);
  for (int i = 0; i < DailyScreen::PAST_DAYS_SHOWN; ++i) {
    SceneObject& row = ui::CreateGroup("_Past Day " + std::to_string(i + 1), in, LayoutDirection::HORIZONTAL, 12, TextAnchor::MIDDLE_LEFT);
    ui::SetLayoutSize(row, {WHOLE_ROW, PAST_ROW_HEIGHT}, {0, -1});
    LayoutGroup& cells = *row.GetComponent<LayoutGroup>();
    cells.padding = {16, 0, 16, 0};
    cells.controlChildWidth = true;
    ui::AddImage(row, CARD, 10).raycastTarget = false;
    DailyBoardScreen::PastRow past;
    past.row = &row;
    Text& date = ui::CreateParagraph("_Date", row.GetTransform(), "", 26, 200, SOFT_WHITE, TextAnchor::MIDDLE_LEFT, PAST_ROW_HEIGHT);
    date.GetSceneObject().GetComponent<LayoutElement>()->flexibleWidth = 1;
    past.date = &date;
    Text& best = ui::CreateParagraph("_Best", row.GetTransform(), "", 28, 120, TITLE_GOLD, TextAnchor::MIDDLE_RIGHT, PAST_ROW_HEIGHT);
    best.bestFit = true;
    best.wrap = false;
    past.best = &best;
    board.pastRows.push_back(past);
  }
}

}  // namespace

DailyBoardScreen& DailyScreen::Build(Transform& menusParent) {
  SceneObject& screen = ui::CreateStretched(MenuNavigator::ScreenName(DAILY_SCREEN), menusParent);
  screen.SetActive(false);
  ui::ScreenFrame frame = ui::CreateScreenFrame(screen, "Daily Run", "_DailyPanels", "Back", TextAnchor::UPPER_CENTER);
  frame.back->onClick.AddListener([] { MenuNavigator::INSTANCE->OnBackPressed(); });
  DailyBoardScreen& board = screen.AddComponent<DailyBoardScreen>();
  LayoutGroup& layout = *frame.body->GetComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  layout.spacing = PANEL_SPACING;
  // The date and the world's rules on rows of their own above the panels.
  Transform& body = frame.body->GetTransform();
  board.dateText = &Line("_DailyDate", body, "", 32, 40, Color::White());
  board.worldText = &Line("_DailyWorld", body, "", 28, 36);
  TodayPanel(body, board);
  PastPanel(body, board);

  MenuScreen& first = screen.AddComponent<MenuScreen>();
  first.firstSelected = board.playButton.Get();
  return board;
}
