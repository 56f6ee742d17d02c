#include "scenes/LeaderboardScreen.h"

#include <algorithm>
#include <string>

#include "helpers/Misc.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "run/Leaderboards.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {

using namespace ui::palette;
constexpr Color SHADE{0.02f, 0.03f, 0.1f, 0.35f};
// The player's latest score stands out in the list.
constexpr Color NEWEST_ROW{0.42f, 0.3f, 0.05f, 0.96f};

// A board's panel, as tall as its title and rows; panels stand side by side where the screen is
// wide enough, one above the other where it is not, and shrink to the narrowest phone.
constexpr float PANEL_WIDTH = 540;
constexpr float PANEL_LEAST_WIDTH = 300;
constexpr float ROW_HEIGHT = 40;
constexpr float ROW_SPACING = 2;
constexpr float TITLE_SPACING = 10;  // between the board's title and its rows
constexpr float PANEL_PADDING = 14;
constexpr float NO_SCORES_HEIGHT = 60;
constexpr float RANK_WIDTH = 56;
constexpr float SCORE_WIDTH = 170;
constexpr float SCORE_LEAST_WIDTH = 90;
constexpr float DATE_WIDTH = 150;
constexpr float DATE_LEAST_WIDTH = 100;
constexpr Vec2 NEWEST_SIZE{64, 26};

// A text of a row, shrunk to its width on one line.
Text& Cell(const std::string& name, Transform& row, const std::string& text, float fontSize, float width, float leastWidth, Color color,
           TextAnchor alignment) {
  Text& cell = ui::CreateParagraph(name, row, text, fontSize, width, color, alignment, ROW_HEIGHT);
  ui::SetLayoutSize(cell.GetSceneObject(), {width, ROW_HEIGHT}, {leastWidth, -1}).fitText = true;
  cell.wrap = false;
  cell.bestFit = true;
  return cell;
}

void BuildRow(Transform& rows, int rank, const LeaderboardScore& entry) {
  SceneObject& row = ui::CreateGroup(LeaderboardScreen::ROW_PREFIX + std::to_string(rank), rows, LayoutDirection::HORIZONTAL, 8,
                                     TextAnchor::MIDDLE_LEFT);
  LayoutGroup& cells = *row.GetComponent<LayoutGroup>();
  cells.padding = {10, 0, 10, 0};
  cells.controlChildWidth = true;
  ui::AddImage(row, entry.newest ? NEWEST_ROW : CARD, 10).raycastTarget = false;
  Transform& at = row.GetTransform();
  const Color text = entry.newest ? TITLE_GOLD : SOFT_WHITE;
  Cell("_Rank", at, std::to_string(rank) + ".", 26, RANK_WIDTH, RANK_WIDTH, text, TextAnchor::MIDDLE_LEFT);
  Cell("_Score", at, Misc::FormatNumber(static_cast<int>(std::min<long long>(entry.score, 2147483647))), 28, SCORE_WIDTH,
       SCORE_LEAST_WIDTH, Color::White(), TextAnchor::MIDDLE_RIGHT)
      .bold = true;
  Cell("_Date", at, entry.date.empty() ? "-" : entry.date, 24, DATE_WIDTH, DATE_LEAST_WIDTH, text, TextAnchor::MIDDLE_RIGHT)
      .GetSceneObject()
      .GetComponent<LayoutElement>()
      ->flexibleWidth = 1;
  // The badge keeps its place when it is hidden, so that every row's date ends at the same x.
  SceneObject& place = ui::CreateElement("_Newest Place", at, {0.5f, 0.5f}, NEWEST_SIZE);
  ui::SetLayoutSize(place, NEWEST_SIZE);
  SceneObject& newest = ui::CreateStretched(LeaderboardScreen::NEWEST_NAME, place.GetTransform());
  ui::AddImage(newest, TITLE_GOLD, 8).raycastTarget = false;
  SceneObject& badge = ui::CreateStretched("Text", newest.GetTransform(), 2);
  Text& badgeText = ui::AddText(badge, LeaderboardScreen::NEWEST_TEXT, 18, Color(0.2f, 0.1f, 0, 1));
  badgeText.bold = true;
  badgeText.bestFit = true;
  badgeText.wrap = false;
  newest.SetActive(entry.newest);
}

void BuildBoard(Transform& list, const Leaderboard& board) {
  SceneObject& panel = ui::CreateGroup(LeaderboardScreen::BOARD_PREFIX + board.id, list, LayoutDirection::VERTICAL, TITLE_SPACING,
                                       TextAnchor::UPPER_CENTER);
  ui::SetLayoutSize(panel, {PANEL_WIDTH, 100}, {PANEL_LEAST_WIDTH, -1});
  LayoutGroup& column = *panel.GetComponent<LayoutGroup>();
  column.padding = {PANEL_PADDING, PANEL_PADDING, PANEL_PADDING, PANEL_PADDING};
  column.controlChildWidth = true;
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  Text& title = ui::CreateParagraph(LeaderboardScreen::BOARD_TITLE_NAME, panel.GetTransform(), Leaderboards::Title(board.id), 38,
                                    PANEL_WIDTH, TITLE_GOLD, TextAnchor::MIDDLE_CENTER, 56);
  title.bold = true;
  SceneObject& rows = ui::CreateGroup("_Scores", panel.GetTransform(), LayoutDirection::VERTICAL, ROW_SPACING, TextAnchor::UPPER_CENTER);
  rows.GetComponent<LayoutGroup>()->controlChildWidth = true;
  if (board.scores.empty()) {
    ui::CreateParagraph("_No Scores", rows.GetTransform(), LeaderboardScreen::NO_SCORES_TEXT, 30, PANEL_WIDTH, SOFT_WHITE,
                        TextAnchor::MIDDLE_CENTER, NO_SCORES_HEIGHT);
    return;
  }
  for (std::size_t i = 0; i < board.scores.size(); ++i) BuildRow(rows.GetTransform(), static_cast<int>(i) + 1, board.scores[i]);
}

}  // namespace

std::vector<Leaderboard> LeaderboardScreen::BoardsToShow(const std::vector<Leaderboard>& boards, bool all) {
  if (!all) return boards;
  std::vector<Leaderboard> shown;
  const std::vector<std::string> known = Leaderboards::All();
  for (const std::string& id : known) {
    const auto kept = std::find_if(boards.begin(), boards.end(), [&id](const Leaderboard& board) { return board.id == id; });
    shown.push_back(kept != boards.end() ? *kept : Leaderboard{id, {}});
  }
  for (const Leaderboard& board : boards) {
    if (std::find(known.begin(), known.end(), board.id) == known.end()) shown.push_back(board);
  }
  return shown;
}

void LeaderboardScreen::Build(Transform& screen, const std::vector<Leaderboard>& boards, bool all, const std::function<void()>& close) {
  // Opaque, as every menu screen is over its backdrop, under the notches too; it takes the taps
  // meant for the menus.
  ui::CreateCover("_LeaderboardBackground", screen, Color::White()).GetComponent<Image>()->SetSprite(Sprites::MenuBackdrop());
  ui::CreateCover("_Shade", screen, SHADE).GetComponent<Image>()->raycastTarget = false;

  // The menus' frame: Back at the top left, the title beside it or under it, the boards below.
  ui::ScreenFrame frame = ui::CreateScreenFrame(screen.GetSceneObject(), all ? "Leaderboards" : "Leaderboard", ROWS_NAME, "Back",
                                                TextAnchor::UPPER_CENTER);
  frame.title->GetSceneObject().SetName(TITLE_NAME);
  frame.back->GetSceneObject().SetName(BACK_NAME);
  frame.back->onClick.AddListener([close] { close(); });
  LayoutGroup& grid = *frame.body->GetComponent<LayoutGroup>();
  grid.direction = LayoutDirection::HORIZONTAL;
  grid.wrap = true;
  grid.spacing = 24;
  for (const Leaderboard& board : BoardsToShow(boards, all)) BuildBoard(frame.body->GetTransform(), board);
}
