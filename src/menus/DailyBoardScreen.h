#pragma once
// The daily run's board (DAILY_SCREEN), where a daily run comes back to: the day's date and the
// world whose rules it has; the score of the daily run just played and "New best today!" when it
// set the day's best; the day's best, its attempts and their newest scores; the
// streak of days in a row; the past days' bests; the text to share ("Swerve daily 2027-01-02:
// 142", the day's best) with "Share", which hands it to the share sheet or the clipboard and says
// which; and "Play" ("Play again" once the day has an attempt). Refilled every time it is shown.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "run/DailyBoard.h"

// The scene settings of the board: its labels, its buttons and one row per past day shown.
struct DailyBoardScreenSettings {
  Ref<Text> dateText;
  Ref<Text> worldText;
  Ref<Text> scoreText;
  Ref<Text> newBestText;
  Ref<Text> bestText;
  Ref<Text> attemptsText;
  Ref<Text> scoresText;
  Ref<Text> streakText;
  Ref<Text> shareText;
  Ref<Button> shareButton;
  Ref<Text> shareNote;
  Ref<Button> playButton;
  // Each row shows a past day's date and best, newest first; rows without a day are hidden.
  struct PastRow {
    Ref<SceneObject> row;
    Ref<Text> date;
    Ref<Text> best;
  };
  std::vector<PastRow> pastRows;
  Ref<Text> noPastDaysText;
};

class DailyBoardScreen final : public ComponentOf<DailyBoardScreen>, public DailyBoardScreenSettings {
 public:
  static constexpr std::string_view NEW_BEST_TEXT = "New best today!";
  static constexpr std::string_view NOT_PLAYED_TEXT = "Not played yet today";
  // Scores of the day shown, the newest.
  static constexpr std::size_t SCORES_SHOWN = 8;

  using Settings = DailyBoardScreenSettings;

  // What the player reads after "Share".
  static std::string ShareNote(ShareOutcome outcome);
  // "Streak: 3 days", "Streak: 1 day".
  static std::string StreakText(int days);

  // Fills the board for today.
  void Refresh();
  // "Share": the day's share text to the share sheet or the clipboard.
  void OnShare();
  // "Play": the day's daily run.
  void OnPlay();
  // The text "Share" hands over, empty before the day's first attempt.
  const std::string& GetShareText() const { return shown; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowPastDays(const std::vector<DailyBoard::Day>& days);

  std::string shown;
};
