#pragma once
// The device's calendar: today's date where the player is, by the device's clock and time zone
// (the calendar date shown on the device, whatever its offset from UTC), and dates written as
// "2027-01-02".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class Calendar {
 public:
  // Today's local calendar date (or the date the host set in its place for tests).
  static std::chrono::year_month_day Today();
  // "2027-01-02": four digits of the year, two of the month, two of the day.
  static std::string Format(std::chrono::year_month_day date);
  // The date written exactly so, or nullopt for anything else (a day the month does not have
  // included).
  static std::optional<std::chrono::year_month_day> Parse(std::string_view text);
};
