// The daily run's board in the store: each day's attempts and best, the days in a row played
// (kept across a day still to play, lost with a day missed), the past days kept, and a stored
// board that cannot be read.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentFixture.h"
#include "engine/core/Engine.h"
#include "platform/Calendar.h"
#include "platform/PlayerPrefs.h"
#include "run/DailyBoard.h"

namespace {

class DailyBoardTest : public ContentTest {
 protected:
  // Dereferences the parse result unchecked, so it may only be given real dates written in full,
  // such as "2027-01-02".
  static std::chrono::year_month_day Date(const char* text) { return *Calendar::Parse(text); }
  // Records one attempt of 10 points for each date, in the order given. The order matters, because
  // a case can play an earlier day after a later one.
  static void Play(const std::vector<const char*>& dates) {
    for (const char* date : dates) DailyBoard::RecordAttempt(date, 10);
  }
};

TEST_F(DailyBoardTest, TheStreakCountsDaysInARowUntilADayIsMissed) {
  const struct {
    const char* what;
    std::vector<const char*> played;
    const char* today;
    int streak;
  } cases[] = {
      {"nothing played", {}, "2027-01-02", 0},
      {"one day", {"2027-01-02"}, "2027-01-02", 1},
      {"three attempts of one day", {"2027-01-02", "2027-01-02", "2027-01-02"}, "2027-01-02", 1},
      {"three days running", {"2027-01-02", "2027-01-03", "2027-01-04"}, "2027-01-04", 3},
      {"today still to play", {"2027-01-02", "2027-01-03", "2027-01-04"}, "2027-01-05", 3},
      {"yesterday missed", {"2027-01-02", "2027-01-03", "2027-01-04"}, "2027-01-06", 0},
      {"a day missed between", {"2027-01-02", "2027-01-03", "2027-01-05"}, "2027-01-05", 1},
      {"over the year's end", {"2026-12-30", "2026-12-31", "2027-01-01"}, "2027-01-01", 3},
      {"over a leap day", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3},
      {"an earlier day after a clock put back", {"2027-01-04", "2027-01-05", "2027-01-02"}, "2027-01-05", 2},
  };
  for (const auto& c : cases) {
    // Removes what the case before stored, so each streak is counted from an empty board.
    PlayerPrefs::DeleteKey(DailyBoard::KEY);
    Play(c.played);
    // With the 2nd to the 4th played, the streak is still 3 on the 5th, as that day can yet be
    // played, and 0 on the 6th, as the 5th was missed. Several attempts on one day count once. In
    // the last case the attempt on the 2nd comes after those on the 4th and 5th and must not break
    // their streak of 2.
    EXPECT_EQ(DailyBoard::Load().GetStreak(Date(c.today)), c.streak) << c.what;
  }
}

TEST_F(DailyBoardTest, EachDayKeepsItsAttemptsAndBestAndThePastDaysKeepTheirBests) {
  for (const auto& [date, score] : std::vector<std::pair<const char*, int>>{
           {"2027-01-02", 57}, {"2027-01-02", 142}, {"2027-01-02", 90}, {"2027-01-03", 30}, {"2027-01-03", 30}}) {
    DailyBoard::RecordAttempt(date, score);
  }
  const DailyBoard board = DailyBoard::Load();
  const DailyBoard::Day* today = board.GetDay("2027-01-03");
  // An ASSERT and not an EXPECT, because the lines below dereference the pointer and the test must
  // end here if the day is not found.
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->attempts, 2);
  EXPECT_EQ(today->best, 30);
  // Attempts are numbered from 1. Both scored 30, and only a higher score moves the best, so it
  // stays with the first.
  EXPECT_EQ(today->bestAttempt, 1) << "an equal score is no new best";
  // The day named is itself left out, which leaves only the 2nd of the two days recorded.
  const std::vector<DailyBoard::Day> past = board.GetDaysBefore("2027-01-03");
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past[0].date, "2027-01-02");
  EXPECT_EQ(past[0].best, 142);
  EXPECT_EQ(past[0].attempts, 3);
  EXPECT_EQ(past[0].bestAttempt, 2);
  // The scores stay in the order played, so bestAttempt 2 points at the 142 in the middle.
  EXPECT_EQ(past[0].scores, (std::vector<int>{57, 142, 90}));
  EXPECT_EQ(Stored(std::string(DailyBoard::KEY)), board.ToJson().dump()) << "written whole with each attempt";
}

TEST_F(DailyBoardTest, TheNewestScoresOfADayAndTheNewestDaysAreKept) {
  // Plays 25 attempts scoring 1 to 25, except that the third scores 1000. That attempt is old
  // enough to drop out of the list later on.
  for (int score = 1; score <= 25; ++score) DailyBoard::RecordAttempt("2027-01-02", score == 3 ? 1000 : score);
  const DailyBoard first = DailyBoard::Load();
  const DailyBoard::Day* day = first.GetDay("2027-01-02");
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->attempts, 25);
  EXPECT_EQ(day->best, 1000) << "the best outlives its score in the list";
  ASSERT_EQ(day->scores.size(), DailyBoard::SCORES_KEPT);
  // The oldest scores go first: 6 to 25 remain, which is 20 entries. The 1000 is no longer among
  // them, so the best and the number of attempts must be stored apart from the list.
  EXPECT_EQ(day->scores.front(), 6);
  EXPECT_EQ(day->scores.back(), 25);

  std::chrono::sys_days date = std::chrono::sys_days(Date("2027-01-03"));
  // Forty days from 3 January end on 11 February. Together with the 2nd, 41 days in a row have
  // been played, more than the board keeps.
  for (int i = 0; i < 40; ++i, date += std::chrono::days(1)) DailyBoard::RecordAttempt(Calendar::Format(date), i);
  const DailyBoard board = DailyBoard::Load();
  ASSERT_EQ(board.GetDays().size(), DailyBoard::PAST_DAYS_KEPT + 1);
  // The newest day comes first. From 12 January to 11 February there are 31 days: today and the
  // past days kept.
  EXPECT_EQ(board.GetDays().front().date, "2027-02-11");
  EXPECT_EQ(board.GetDays().back().date, "2027-01-12");
  // Counting the days still on the board would give 31, so the streak has to be carried along as a
  // number of its own.
  EXPECT_EQ(board.GetStreak(Date("2027-02-11")), 41) << "the streak outlasts the days kept";
}

TEST_F(DailyBoardTest, AStoredBoardThatCannotBeReadStartsAgainAndADamagedDayIsLeftOut) {
  const struct {
    const char* what;
    const char* stored;
    std::vector<std::string> dates;
    const char* log;
  } cases[] = {
      {"not JSON", "{\"days\":[", {}, "Daily: the stored board is not JSON; it starts again with the next attempt"},
      {"no days", "[1,2]", {}, "Daily: the stored board holds no days; it starts again with the next attempt"},
      {"one day damaged",
       R"({"days":[{"date":"2027-01-03","best":5,"attempts":1,"bestAttempt":1,"scores":[5]},)"
       R"({"date":"2027-02-30","best":9,"attempts":1,"bestAttempt":1,"scores":[9]},)"
       R"({"date":"2027-01-01","best":"x","attempts":1,"bestAttempt":1,"scores":[]},)"
       R"({"date":"2027-01-02","best":7,"attempts":2,"bestAttempt":2,"scores":[3,7]}],"streak":2})",
       {"2027-01-03", "2027-01-02"},
       "Daily: 2 day(s) of the stored board cannot be read and are left out"},
  };
  for (const auto& c : cases) {
    PlayerPrefs::SetString(DailyBoard::KEY, c.stored);
    // Empties the log, so the check below sees only what this Load writes.
    engine::Engine::TakeLogLines();
    const DailyBoard board = DailyBoard::Load();
    std::vector<std::string> dates;
    for (const DailyBoard::Day& day : board.GetDays()) dates.push_back(day.date);
    // In the damaged board, 30 February is no real date and one best is a text instead of a
    // number. Those two days drop out, and the others keep their order.
    EXPECT_EQ(dates, c.dates) << c.what;
    EXPECT_EQ(engine::Engine::TakeLogLines(), std::vector<std::string>{c.log}) << c.what;
    // Loads the same stored text a second time. The message must not be repeated, since the board
    // may be read often.
    DailyBoard::Load();
    EXPECT_TRUE(engine::Engine::TakeLogLines().empty()) << c.what << ": said once";
  }
  // Continues with the board of the last case, which is still in the store, so that case has to
  // stay last. Its streak of 2 survives the loss of two days and grows to 3 with the next day
  // played.
  EXPECT_EQ(DailyBoard::Load().GetStreak(Date("2027-01-03")), 2);
  DailyBoard::RecordAttempt("2027-01-04", 11);
  EXPECT_EQ(DailyBoard::Load().GetStreak(Date("2027-01-04")), 3) << "what could be read goes on";
}

}  // namespace
