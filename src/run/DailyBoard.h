#pragma once
// The daily run's own local board: each day's attempts (their number, the newest scores, the
// best and which attempt set it) and the count of days in a row on which the daily run was
// played (the streak). The run's rules record each daily run that ends. It is kept in the preference store under "daily_board" as one JSON object,
// written whole with every attempt; the newest day and the PAST_DAYS_KEPT days before it stay.
// A run counts when it ended by the rules or the player, without a cheat, and was not replayed
// (RunRecord::CanBeBest). A stored board that cannot be read is started afresh, and a day in it
// that cannot be read is skipped, each with a log line (once for as long as it stays so).

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

struct RunRecord;

class DailyBoard {
 public:
  static constexpr std::string_view KEY = "daily_board";
  // Days kept besides the newest one played.
  static constexpr std::size_t PAST_DAYS_KEPT = 30;
  // Scores of one day kept (its newest), besides its best.
  static constexpr std::size_t SCORES_KEPT = 20;

  struct Day {
    std::string date;  // "2027-01-02"
    int best = 0;
    int attempts = 0;
    int bestAttempt = 0;  // the attempt, counted from 1, that set the best
    std::vector<int> scores;  // the newest SCORES_KEPT scores, oldest first
  };

  // The stored board (empty when none is stored or it cannot be read).
  static DailyBoard Load();
  // One attempt of the daily run of that date with its score, stored at once (the board whole).
  static void RecordAttempt(const std::string& date, int score);
  // The ended daily run as an attempt of its day when it counts (RunRecord::CanBeBest); the
  // day's best before it, 0 when the day had none.
  static int RecordRun(const RunRecord& run);
  // Deletes the kept best runs (BestRuns) of the board's days other than date: a day's ghost
  // lives as long as its day.
  static void DropBestRunsOfOtherDays(const std::string& date);

  // The day of that date, or nullptr when it was not played.
  const Day* GetDay(std::string_view date) const;
  // The days played before that date, newest first.
  std::vector<Day> GetDaysBefore(std::string_view date) const;
  // Days in a row played up to today, or up to yesterday while today is still to play; 0 once a
  // day was missed.
  int GetStreak(std::chrono::year_month_day today) const;
  const std::vector<Day>& GetDays() const { return days; }

  Json ToJson() const;

 private:
  void Add(const std::string& date, int score);
  static DailyBoard FromJson(const Json& json);

  std::vector<Day> days;  // newest first
  int streak = 0;  // days in a row played, up to the newest day
};
