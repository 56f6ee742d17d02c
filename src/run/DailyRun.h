#pragma once
// The daily run: one endless run a day, the same on every device that day. Its seed comes from
// the calendar date's digits by a fixed hash, and its rules are those of one world, chosen from
// the date too: the day's number (counted on the calendar, so no time zone enters) picks the
// odd or the even worlds, so that two days running never share one, and a second hash of the
// digits picks one of those five. The date is the device's local calendar date (Calendar).
//
// A daily run is an endless run in its world's rules that belongs to no world's progress: it
// leaves the world's last score, hiscore and stars alone, and has its own board (DailyBoard) and
// its own best run per date, whose ghost drives the next attempts of that day.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class DailyRun {
 public:
  static constexpr std::string_view SHARE_PREFIX = "Swerve daily ";

  // The daily run of one date.
  struct Day {
    std::chrono::year_month_day date;
    std::string dateText;  // "2027-01-02"
    unsigned seed = 0;
    int worldId = 0;
  };

  static Day Of(std::chrono::year_month_day date);
  // The daily run of the device's date today.
  static Day Today();
  // The seed of a date: FNV-1a (32 bits) over its eight digits ("20270102").
  static unsigned SeedOf(std::chrono::year_month_day date);
  static int WorldOf(std::chrono::year_month_day date);
  // "Swerve daily 2027-01-02: 142".
  static std::string ShareText(std::string_view dateText, int score);

  // The next run scene is the daily run of the day: its world's rules in endless mode, on the
  // day's seed. The caller loads the run scene.
  static void Prepare(const Day& day);
  // The next run is not a daily run.
  static void Clear();
  // The daily run being played, or the last run when it was one; nullopt otherwise.
  static const std::optional<Day>& GetPlayed();
  static bool IsPlayed() { return GetPlayed().has_value(); }
};
