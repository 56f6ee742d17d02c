/*
 * Keeps a history of scores per date in the preference store: the stored text is read whole,
 * changed in memory and written back whole. Load passes the text to FromJson, which checks each
 * entry with ReadDay. RecordRun notes the day's best and then calls RecordAttempt, which loads the
 * board again, applies Add and saves. The days stay newest first with one entry per date, and the
 * streak and the trimming rely on that order. Dates are compared as text, which matches calendar
 * order because year, month and day stand in that order at fixed width.
 */
#include "run/DailyBoard.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/Calendar.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/StaticState.h"
#include "run/BestRuns.h"
#include "run/RunRecord.h"

namespace {

// The last problem of the stored board that was logged: the board is read each time it is shown,
// and says what is wrong with it once.
std::string loggedProblem;
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] { loggedProblem.clear(); });

// Remembers only the latest text, so a problem that differs, even just in its count of days, is
// logged anew.
void LogProblem(const std::string& problem) {
  if (problem == loggedProblem) return;
  loggedProblem = problem;
  Log::Warning(problem);
}

std::chrono::sys_days DayOf(const std::string& date) {
  const std::optional<std::chrono::year_month_day> parsed = Calendar::Parse(date);
  if (!parsed) throw std::logic_error("DailyBoard: '" + date + "' is not a date");
  return std::chrono::sys_days(*parsed);
}

// Counts calendar days and is negative when to is earlier: from 2027-01-31 to 2027-02-01 gives 1.
long long DaysBetween(const std::string& from, const std::string& to) { return (DayOf(to) - DayOf(from)).count(); }

bool IsScore(const Json& value) {
  // The upper bound protects the later get<int>, which would narrow silently: 3000000000 is
  // refused here.
  return value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= std::numeric_limits<int>::max();
}

// A day as stored, or nullopt when any of it cannot be read.
std::optional<DailyBoard::Day> ReadDay(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto date = entry.find("date");
  if (date == entry.end() || !date->is_string() || !Calendar::Parse(date->get<std::string>())) return std::nullopt;
  // The contains test must come first, as indexing a const object needs the key to exist.
  for (const char* field : {"best", "attempts", "bestAttempt"}) {
    if (!entry.contains(field) || !IsScore(entry[field])) return std::nullopt;
  }
  const auto scores = entry.find("scores");
  if (scores == entry.end() || !scores->is_array() || !std::all_of(scores->begin(), scores->end(), IsScore)) return std::nullopt;
  DailyBoard::Day day;
  day.date = date->get<std::string>();
  day.best = entry["best"].get<int>();
  day.attempts = entry["attempts"].get<int>();
  day.bestAttempt = entry["bestAttempt"].get<int>();
  day.scores = scores->get<std::vector<int>>();
  // The best was set by one of the attempts, so 3 attempts with bestAttempt 4 make the day
  // unreadable.
  if (day.attempts < 1 || day.bestAttempt < 1 || day.bestAttempt > day.attempts) return std::nullopt;
  return day;
}

}  // namespace

DailyBoard DailyBoard::Load() {
  if (!PlayerPrefs::HasKey(KEY)) return {};
  try {
    return FromJson(Json::parse(PlayerPrefs::GetString(KEY)));
  } catch (const Json::parse_error&) {
    // Nothing is written here; the bad text stays stored until RecordAttempt overwrites it.
    LogProblem("Daily: the stored board is not JSON; it starts again with the next attempt");
    return {};
  }
}

DailyBoard DailyBoard::FromJson(const Json& json) {
  DailyBoard board;
  if (!json.is_object() || !json.contains("days") || !json["days"].is_array()) {
    LogProblem("Daily: the stored board holds no days; it starts again with the next attempt");
    return board;
  }
  int skipped = 0;
  for (const Json& entry : json["days"]) {
    const std::optional<Day> day = ReadDay(entry);
    // Of two entries with the same date the first is kept and the second counts as skipped.
    if (!day || std::any_of(board.days.begin(), board.days.end(), [&day](const Day& kept) { return kept.date == day->date; })) {
      ++skipped;
      continue;
    }
    board.days.push_back(*day);
  }
  if (skipped > 0) LogProblem("Daily: " + std::to_string(skipped) + " day(s) of the stored board cannot be read and are left out");
  std::sort(board.days.begin(), board.days.end(), [](const Day& a, const Day& b) { return a.date > b.date; });
  const auto streak = json.find("streak");
  // With no usable streak stored, the newest day still counts as a streak of 1.
  board.streak = streak != json.end() && IsScore(*streak) ? streak->get<int>() : (board.days.empty() ? 0 : 1);
  return board;
}

Json DailyBoard::ToJson() const {
  Json stored = Json::array();
  for (const Day& day : days) {
    stored.push_back(
        {{"date", day.date}, {"best", day.best}, {"attempts", day.attempts}, {"bestAttempt", day.bestAttempt}, {"scores", day.scores}});
  }
  return {{"days", stored}, {"streak", streak}};
}

void DailyBoard::RecordAttempt(const std::string& date, int score) {
  DailyBoard board = Load();
  // Add throws on a bad date before the store is touched, so the stored board survives.
  board.Add(date, score);
  PlayerPrefs::SetString(KEY, board.ToJson().dump());
}

int DailyBoard::RecordRun(const RunRecord& run) {
  if (!run.daily) throw std::logic_error("DailyBoard: a run that is no daily run was offered as an attempt");
  const DailyBoard board = Load();
  const Day* day = board.GetDay(*run.daily);
  // Read before the attempt is recorded, or the result would already include this run. It is
  // returned for a run that does not count, too.
  const int bestBefore = day ? day->best : 0;
  if (run.CanBeBest()) RecordAttempt(*run.daily, run.outcome.score);
  return bestBefore;
}

void DailyBoard::Add(const std::string& date, int score) {
  // Called only for its exception, before anything changes.
  DayOf(date);
  auto day = std::find_if(days.begin(), days.end(), [&date](const Day& kept) { return kept.date == date; });
  if (day == days.end()) {
    // The streak is settled before the insertion, while front() is still the previous newest day.
    // With a streak of 4 up to 2027-01-02, playing on 2027-01-03 gives 5 and on 2027-01-05 gives
    // 1.
    if (days.empty()) {
      streak = 1;
    } else if (date > days.front().date) {
      // The day after the newest continues the streak; a day missed between starts it again.
      streak = DaysBetween(days.front().date, date) == 1 ? streak + 1 : 1;
    }
    // A day before the newest (the device's clock was put back) leaves the streak as it is.
    Day fresh;
    fresh.date = date;
    // Inserting before the first older day keeps the order; the returned iterator replaces day, as
    // insertion invalidates the old one.
    day = days.insert(std::find_if(days.begin(), days.end(), [&date](const Day& kept) { return kept.date < date; }), fresh);
  }
  ++day->attempts;
  // The first attempt sets the best even with 0, and a tie keeps the earlier one: scores 0, 5, 5
  // leave bestAttempt at 2.
  if (day->attempts == 1 || score > day->best) {
    day->best = score;
    day->bestAttempt = day->attempts;
  }
  day->scores.push_back(score);
  if (day->scores.size() > SCORES_KEPT) day->scores.erase(day->scores.begin());
  // Cuts the oldest days off the back, which may include the one just added, so day must not be
  // used after this.
  if (days.size() > PAST_DAYS_KEPT + 1) days.resize(PAST_DAYS_KEPT + 1);
}

void DailyBoard::DropBestRunsOfOtherDays(const std::string& date) {
  const DailyBoard board = Load();
  for (const Day& day : board.days) {
    if (day.date == date) continue;
    const std::string key = BestRuns::KeyOf(RunRecord::DailyModeKey(day.date));
    if (!PlayerPrefs::HasKey(key)) continue;
    Log::Info("Daily: the best run of " + day.date + " is dropped with its day");
    PlayerPrefs::DeleteKey(key);
  }
}

// The pointer leads into this board's own list and is valid only while the board lives unchanged.
const DailyBoard::Day* DailyBoard::GetDay(std::string_view date) const {
  for (const Day& day : days) {
    if (day.date == date) return &day;
  }
  return nullptr;
}

std::vector<DailyBoard::Day> DailyBoard::GetDaysBefore(std::string_view date) const {
  std::vector<Day> before;
  for (const Day& day : days) {
    if (day.date < date) before.push_back(day);
  }
  return before;
}

int DailyBoard::GetStreak(std::chrono::year_month_day today) const {
  if (days.empty()) return 0;
  // With the newest day 2027-01-02, the streak shows on the 2nd and 3rd and reads 0 from the 4th.
  // The stored number is left alone.
  const long long sinceNewest = DaysBetween(days.front().date, Calendar::Format(today));
  // Played today or yesterday: the streak holds (a newest day after today, from a clock put back, too).
  return sinceNewest <= 1 ? streak : 0;
}
