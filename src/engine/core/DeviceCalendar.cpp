/*
 * Tells the game which day it is and turns dates into text and back. Calendar::Today asks for the
 * stored date first and reads the device's clock only when none is set, while LocalToday goes by
 * the device in either case. Format and Parse share one text form, so a valid date in the years 0
 * to 9999 survives the trip both ways.
 */
#include "engine/core/DeviceCalendar.h"

#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "platform/Calendar.h"

namespace engine {

namespace {
// Outside the engine's state: a restart keeps the day a test asked for.
std::optional<std::chrono::year_month_day> setDate;
}  // namespace

void DeviceCalendar::SetDate(std::optional<std::chrono::year_month_day> date) { setDate = date; }

std::optional<std::chrono::year_month_day> DeviceCalendar::GetSetDate() { return setDate; }

std::chrono::year_month_day DeviceCalendar::LocalToday() {
  // The date on the device's own calendar: its time zone decides the day, as the player sees it.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: tm_year 125 and tm_mon 0 make January 2025.
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900}, std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace engine

std::chrono::year_month_day Calendar::Today() {
  const std::optional<std::chrono::year_month_day> set = engine::DeviceCalendar::GetSetDate();
  return set ? *set : engine::DeviceCalendar::LocalToday();
}

std::string Calendar::Format(std::chrono::year_month_day date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

std::optional<std::chrono::year_month_day> Calendar::Parse(std::string_view text) {
  // Exactly YYYY-MM-DD, digits where digits belong.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&text](std::size_t from, std::size_t length) -> std::optional<int> {
    int value = 0;
    const char* begin = text.data() + from;
    for (std::size_t i = 0; i < length; ++i) {
      // from_chars would take a minus sign and stop quietly at a stray character, reading "1x" as
      // 1, so the digits are checked first.
      if (begin[i] < '0' || begin[i] > '9') return std::nullopt;
    }
    std::from_chars(begin, begin + length, value);
    return value;
  };
  const std::optional<int> year = number(0, 4);
  const std::optional<int> month = number(5, 2);
  const std::optional<int> day = number(8, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Well-formed digits may still name a day that does not exist: 2023-02-29 and month 13 end here.
  if (!date.ok()) return std::nullopt;
  return date;
}
