#pragma once
// The calendar behind Calendar: the device's local date, or a date the host sets in its place
// (the command line's --date, the driver's "date") so that a test plays any day it needs. A set
// date lasts for the process, through the engine's restarts, until it is set again or cleared.

#include <chrono>
#include <optional>

namespace engine {

class DeviceCalendar {
 public:
  // nullopt: the device's own date again.
  static void SetDate(std::optional<std::chrono::year_month_day> date);
  static std::optional<std::chrono::year_month_day> GetSetDate();
  // The device's local calendar date, set date or not.
  static std::chrono::year_month_day LocalToday();
};

}  // namespace engine
