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

// A board's panel, as tall as its rows: a title and ten rows fit a landscape screen's height
// under the screen's title, two panels side by side; an upright screen stacks them.
constexpr float PANEL_WIDTH = 540;
constexpr float ROW_HEIGHT = 36;
constexpr float ROW_SPACING = 2;
constexpr float PANEL_TITLE_HEIGHT = 60;
constexpr float PANEL_PADDING = 14;
constexpr float NO_SCORES_HEIGHT = 60;

float PanelHeight(const Leaderboard& board) {
  const float rows = board.scores.empty() ? NO_SCORES_HEIGHT : static_cast<float>(board.scores.size()) * (ROW_HEIGHT + ROW_SPACING);
  return PANEL_TITLE_HEIGHT + rows + 2 * PANEL_PADDING;
}

Text& Label(const std::string& name, Transform& parent, const std::string& text, float fontSize, Vec2 anchor, Vec2 size,
            Vec2 offset, Color color, TextAnchor alignment) {
  SceneObject& object = ui::CreateElement(name, parent, anchor, size, offset);
  Text& label = ui::AddText(object, text, fontSize, color, alignment);
  label.bestFit = true;
  label.wrap = false;
  return label;
}

void BuildRow(Transform& rows, int rank, const LeaderboardScore& entry) {
  SceneObject& row = ui::CreateElement(LeaderboardScreen::ROW_PREFIX + std::to_string(rank), rows, {0.5f, 0.0f},
                                       {PANEL_WIDTH - 2 * PANEL_PADDING, ROW_HEIGHT});
  row.AddComponent<LayoutElement>().preferredHeight = ROW_HEIGHT;
  ui::AddImage(row, entry.newest ? NEWEST_ROW : CARD, 10).raycastTarget = false;
  Transform& at = row.GetTransform();
  const Color text = entry.newest ? TITLE_GOLD : SOFT_WHITE;
  Label("_Rank", at, std::to_string(rank) + ".", 26, {0.0f, 0.5f}, {56, ROW_HEIGHT}, {10, 0}, text, TextAnchor::MIDDLE_LEFT);
  Label("_Score", at, Misc::FormatNumber(static_cast<int>(std::min<long long>(entry.score, 2147483647))), 28, {0.0f, 0.5f},
        {170, ROW_HEIGHT}, {70, 0}, Color::White(), TextAnchor::MIDDLE_RIGHT)
      .bold = true;
  Label("_Date", at, entry.date.empty() ? "-" : entry.date, 24, {1.0f, 0.5f}, {170, ROW_HEIGHT}, {-84, 0}, text,
        TextAnchor::MIDDLE_RIGHT);
  SceneObject& newest = ui::CreateElement(LeaderboardScreen::NEWEST_NAME, at, {1.0f, 0.5f}, {64, 26}, {-10, 0});
  ui::AddImage(newest, TITLE_GOLD, 8).raycastTarget = false;
  Label("Text", newest.GetTransform(), LeaderboardScreen::NEWEST_TEXT, 18, {0.5f, 0.5f}, {60, 24}, {0, 0}, Color(0.2f, 0.1f, 0, 1),
        TextAnchor::MIDDLE_CENTER)
      .bold = true;
  newest.SetActive(entry.newest);
}

void BuildBoard(Transform& list, const Leaderboard& board) {
  const float height = PanelHeight(board);
  SceneObject& panel = ui::CreateElement(LeaderboardScreen::BOARD_PREFIX + board.id, list, {0.5f, 0.5f}, {PANEL_WIDTH, height});
  LayoutElement& element = panel.AddComponent<LayoutElement>();
  element.preferredWidth = PANEL_WIDTH;
  element.preferredHeight = height;
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  Label(LeaderboardScreen::BOARD_TITLE_NAME, panel.GetTransform(), Leaderboards::Title(board.id), 38, {0.5f, 0.0f},
        {PANEL_WIDTH - 40, 48}, {0, PANEL_PADDING}, TITLE_GOLD, TextAnchor::MIDDLE_CENTER)
      .bold = true;
  SceneObject& rows = ui::CreateElement("_Scores", panel.GetTransform(), {0.5f, 0.0f},
                                        {PANEL_WIDTH - 2 * PANEL_PADDING, height - PANEL_TITLE_HEIGHT - 2 * PANEL_PADDING},
                                        {0, PANEL_TITLE_HEIGHT + PANEL_PADDING});
  LayoutGroup& column = rows.AddComponent<LayoutGroup>();
  column.spacing = ROW_SPACING;
  column.childAlignment = TextAnchor::UPPER_CENTER;
  if (board.scores.empty()) {
    Label("_No Scores", rows.GetTransform(), LeaderboardScreen::NO_SCORES_TEXT, 30, {0.5f, 0.0f}, {PANEL_WIDTH - 40, NO_SCORES_HEIGHT},
          {0, 0}, SOFT_WHITE, TextAnchor::MIDDLE_CENTER)
        .GetSceneObject()
        .AddComponent<LayoutElement>()
        .preferredHeight = NO_SCORES_HEIGHT;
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
  // Opaque, as every menu screen is over its backdrop; it takes the taps meant for the menus.
  SceneObject& backdrop = ui::CreateStretched("_LeaderboardBackground", screen);
  ui::AddImage(backdrop, Color::White()).SetSprite(Sprites::MenuBackdrop());
  ui::AddImage(ui::CreateStretched("_Shade", screen), SHADE).raycastTarget = false;

  SceneObject& title = ui::CreateElement(TITLE_NAME, screen, {0.5f, 0.0f}, {0, 90}, {0, 20});
  RectTransform& titleRect = *title.GetComponent<RectTransform>();
  titleRect.anchorMin.x = 0;
  titleRect.anchorMax.x = 1;
  titleRect.sizeDelta.x = -2 * 240;  // clear of the back control
  Text& titleText = ui::AddText(title, all ? "Leaderboards" : "Leaderboard", 60, TITLE_GOLD);
  titleText.bold = true;
  titleText.bestFit = true;
  titleText.wrap = false;

  SceneObject& list = ui::CreateStretched(ROWS_NAME, screen);
  RectTransform& area = *list.GetComponent<RectTransform>();
  area.anchoredPosition = {0, 60};
  area.sizeDelta = {-40, -140};
  LayoutGroup& grid = list.AddComponent<LayoutGroup>();
  grid.direction = LayoutDirection::HORIZONTAL;
  grid.wrap = true;
  grid.spacing = 24;
  grid.childAlignment = TextAnchor::MIDDLE_CENTER;
  for (const Leaderboard& board : BoardsToShow(boards, all)) BuildBoard(list.GetTransform(), board);

  Button& back = ui::CreateButton(BACK_NAME, screen, "Back", {0.0f, 0.0f}, {170, 76}, {24, 24}, QUIET);
  back.onClick.AddListener([close] { close(); });
}
