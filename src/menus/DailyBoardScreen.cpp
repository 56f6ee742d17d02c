/*
 * Fills the daily board from the stored DailyBoard, today's DailyRun and the last recorded run
 * each time the screen is enabled. Refresh loads these anew, sets or hides the labels to match,
 * and keeps the share text in a member. OnShare later hands over that same text, so what is shared
 * matches what Refresh last put on screen. Awake only connects the buttons to OnShare and OnPlay.
 */
#include "menus/DailyBoardScreen.h"

#include <memory>

#include "content/World.h"
#include "content/WorldDifficulty.h"
#include "menus/MenuNavigator.h"
#include "platform/SceneObject.h"
#include "run/DailyRun.h"
#include "run/RunRecord.h"
#include "run/RunRecorder.h"

namespace {

// A reference that yields no label is skipped, so a scene may leave lines out.
void SetLine(const Ref<Text>& label, const std::string& text) {
  if (Text* line = label.Get()) line->SetText(text);
}

void ShowLine(const Ref<Text>& label, bool shown) {
  if (Text* line = label.Get()) line->GetSceneObject().SetActive(shown);
}

// The last run, when it was an attempt of this day's daily run that counts (not a replay, no cheat).
const RunRecord* TodaysLastAttempt(const std::string& date) {
  // The returned pointer is borrowed from the recorder's shared record, so it is for use within
  // the current call and not for keeping.
  const std::shared_ptr<const RunRecord>& last = RunRecorder::GetLastRecord();
  return last && last->daily == date && last->CanBeBest() ? last.get() : nullptr;
}

std::string ScoresLine(const std::vector<int>& scores) {
  std::string line;
  // With 11 scores this starts at index 3 and shows the last 8. The size check comes first because
  // the unsigned subtraction would wrap around for a shorter list.
  const std::size_t from = scores.size() > DailyBoardScreen::SCORES_SHOWN ? scores.size() - DailyBoardScreen::SCORES_SHOWN : 0;
  for (std::size_t i = from; i < scores.size(); ++i) line += (line.empty() ? "" : "  ") + std::to_string(scores[i]);
  return line;
}

}  // namespace

std::string DailyBoardScreen::ShareNote(ShareOutcome outcome) {
  switch (outcome) {
    case ShareOutcome::COPIED:
      return "Copied to the clipboard";
    case ShareOutcome::SHARE_SHEET:
      return "Shared";
    // Leaves the switch for the text below, which also covers a value that matches no case.
    case ShareOutcome::FAILED:
      break;
  }
  return "Sharing is not available here";
}

std::string DailyBoardScreen::StreakText(int days) { return "Streak: " + std::to_string(days) + (days == 1 ? " day" : " days"); }

void DailyBoardScreen::Awake() {
  if (Button* button = shareButton.Get()) button->onClick.AddListener([this] { OnShare(); });
  if (Button* button = playButton.Get()) button->onClick.AddListener([this] { OnPlay(); });
}

void DailyBoardScreen::OnEnable() { Refresh(); }

void DailyBoardScreen::Refresh() {
  const DailyRun::Day today = DailyRun::Today();
  const DailyBoard board = DailyBoard::Load();
  const World& world = World::GetWorld(today.worldId);
  SetLine(dateText, today.dateText);
  SetLine(worldText, "The rules of " + world.name + " (" + world.difficulty->Name + ")");

  // Either pointer can be null: without a counting last run the score line is hidden, while the
  // day's best still shows if the board has the day.
  const RunRecord* last = TodaysLastAttempt(today.dateText);
  const DailyBoard::Day* day = board.GetDay(today.dateText);
  ShowLine(scoreText, last != nullptr);
  if (last) SetLine(scoreText, "Score: " + std::to_string(last->outcome.score));
  // The attempt just played set the day's best (as the result says, a first score above 0 too).
  ShowLine(newBestText, last && day && day->bestAttempt == day->attempts && day->best > 0);
  SetLine(newBestText, std::string(NEW_BEST_TEXT));
  SetLine(bestText, day ? "Today's best: " + std::to_string(day->best) : std::string(NOT_PLAYED_TEXT));
  SetLine(attemptsText, "Attempts today: " + std::to_string(day ? day->attempts : 0));
  ShowLine(scoresText, day != nullptr);
  if (day) SetLine(scoresText, ScoresLine(day->scores));
  SetLine(streakText, StreakText(board.GetStreak(today.date)));

  // Stays empty until the board has an entry for today, which makes OnShare do nothing.
  shown = day ? DailyRun::ShareText(today.dateText, day->best) : std::string();
  SetLine(shareText, shown);
  ShowLine(shareText, day != nullptr);
  if (Button* button = shareButton.Get()) button->GetSceneObject().SetActive(day != nullptr);
  // Clears the outcome of an earlier share, which would otherwise still stand beside the refilled
  // board.
  SetLine(shareNote, "");
  if (Button* button = playButton.Get()) {
    if (Text* label = button->GetComponentInChildren<Text>(true)) label->SetText(day ? "Play again" : "Play");
  }
  ShowPastDays(board.GetDaysBefore(today.dateText));
}

void DailyBoardScreen::ShowPastDays(const std::vector<DailyBoard::Day>& days) {
  for (std::size_t i = 0; i < pastRows.size(); ++i) {
    const PastRow& row = pastRows[i];
    // With 3 rows and 1 past day, row 0 is filled and rows 1 and 2 are hidden; days beyond the
    // last row are not shown.
    if (SceneObject* object = row.row.Get()) object->SetActive(i < days.size());
    if (i >= days.size()) continue;
    SetLine(row.date, days[i].date);
    SetLine(row.best, std::to_string(days[i].best));
  }
  ShowLine(noPastDaysText, days.empty());
}

void DailyBoardScreen::OnShare() {
  if (shown.empty()) return;
  SetLine(shareNote, ShareNote(Application::ShareText(shown)));
}

void DailyBoardScreen::OnPlay() { MenuNavigator::LoadDailyRun(); }
