// The daily run of a date: its seed and world as every device works them out from the date
// alone, the world changing from one day to the next, the text to share, and dates read and
// written as "2027-01-02".
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "content/World.h"
#include "platform/Calendar.h"
#include "run/DailyRun.h"

namespace {

using namespace std::chrono;

struct DayCase {
  year_month_day date;
  const char* text;
  unsigned seed;  // FNV-1a (32 bits) of the date's eight digits, worked out apart from the game
  int world;      // 2 x (FNV-1a of the digits and "w", modulo 5) + the parity of the day's number
};

TEST(DailyRunTest, EveryDeviceWorksOutTheSameSeedAndWorldFromTheDateAlone) {
  const DayCase cases[] = {
      {2027y / January / 2, "2027-01-02", 2393340689u, 0},
      {2027y / January / 3, "2027-01-03", 2376563070u, 1},
      {2027y / January / 4, "2027-01-04", 2426895927u, 0},
      {2026y / December / 31, "2026-12-31", 2405627364u, 0},
      {2028y / February / 29, "2028-02-29", 2838742666u, 9},
  };
  for (const DayCase& c : cases) {
    const DailyRun::Day day = DailyRun::Of(c.date);
    EXPECT_EQ(day.dateText, c.text);
    EXPECT_EQ(day.seed, c.seed) << c.text;
    EXPECT_EQ(day.worldId, c.world) << c.text;
  }
}

TEST(DailyRunTest, TwoDaysRunningNeverShareAWorldAndEveryWorldComesRound) {
  std::set<int> seen;
  std::set<unsigned> seeds;
  sys_days day = sys_days(2027y / January / 1);
  int previous = DailyRun::WorldOf(year_month_day(day - days(1)));
  for (int i = 0; i < 366; ++i, day += days(1)) {
    const year_month_day date(day);
    const int world = DailyRun::WorldOf(date);
    EXPECT_NE(world, previous) << Calendar::Format(date);
    EXPECT_TRUE(World::IsWorldId(world)) << Calendar::Format(date);
    previous = world;
    seen.insert(world);
    seeds.insert(DailyRun::SeedOf(date));
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(World::WORLDS_COUNT));
  EXPECT_EQ(seeds.size(), 366u) << "each day of the year its own rows";
}

TEST(DailyRunTest, TheTextToShareIsTheDateAndTheScore) {
  EXPECT_EQ(DailyRun::ShareText("2027-01-02", 142), "Swerve daily 2027-01-02: 142");
  EXPECT_EQ(DailyRun::ShareText("2026-12-31", 0), "Swerve daily 2026-12-31: 0");
}

TEST(DailyRunTest, DatesAreReadOnlyWhenWrittenAsYearMonthDayAndReal) {
  const struct {
    const char* text;
    bool read;
  } cases[] = {
      {"2027-01-02", true},  {"2028-02-29", true},   {"1999-12-31", true},  {"2027-02-29", false}, {"2027-13-01", false},
      {"2027-00-10", false}, {"2027-04-31", false},  {"2027-1-02", false},  {"20270102", false},   {"2027-01-02 ", false},
      {"+027-01-02", false}, {"2027/01/02", false},  {"", false},           {"abcd-ef-gh", false},
  };
  for (const auto& c : cases) {
    const auto date = Calendar::Parse(c.text);
    EXPECT_EQ(date.has_value(), c.read) << "'" << c.text << "'";
    if (date) {
      EXPECT_EQ(Calendar::Format(*date), c.text);
    }
  }
}

}  // namespace
