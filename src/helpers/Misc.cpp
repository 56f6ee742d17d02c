/*
 * Turns numbers into display text, colour components into floats and single decimals into digits,
 * and capitalises UTF-8 text. The functions keep no state between calls, but grouping and upper
 * case follow the global C++ locale current at the time of the call. Capitalising decodes the
 * first code point, maps it through the locale and encodes it again, while the remaining bytes are
 * copied untouched.
 */
#include "helpers/Misc.h"

#include <cmath>
#include <cstdint>
#include <locale>

#include <fmt/format.h>

const Color Misc::BRONZE{242.0f / 255.0f, 143.0f / 255.0f, 123.0f / 255.0f, 1.0f};

namespace {
constexpr int MILLIONS_FROM = 10000000;
constexpr int THOUSANDS_FROM = 100000;
}  // namespace

std::string Misc::FormatNumber(int number) {
  const std::locale locale;
  // The C and POSIX locales define no grouping at all; players still read "25,000" there.
  if (!std::use_facet<std::numpunct<char>>(locale).grouping().empty()) return fmt::format(locale, "{:L}", number);
  std::string digits = std::to_string(number);
  // Skips the minus sign, so that -123456 becomes "-123,456" and not "-,123,456".
  const std::size_t firstDigit = number < 0 ? 1 : 0;
  // Working from the right keeps the positions still to be visited valid: 1234567 gets a comma at
  // 4, then at 1, giving "1,234,567".
  for (std::size_t at = digits.size(); at > firstDigit + 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

// Integer division cuts and never rounds up: 10,999,999 gives "10M" and 9,999,999 gives "9999K".
// Negative amounts match neither threshold and stay plain.
std::string Misc::AmountToString(int amount) {
  if (amount >= MILLIONS_FROM) return std::to_string(amount / 1000000) + "M";
  if (amount >= THOUSANDS_FROM) return std::to_string(amount / 1000) + "K";
  return std::to_string(amount);
}

std::string Misc::NumberToOrdinal(int number) {
  const std::string digits = std::to_string(number);
  if (number <= 0) return digits;
  const int lastTwo = number % 100;
  // The teens must be caught before the last digit is looked at: 111 leaves 11 and gets "th",
  // where its last digit alone would give "st".
  if (lastTwo >= 11 && lastTwo <= 13) return digits + "th";
  switch (number % 10) {
    case 1: return digits + "st";
    case 2: return digits + "nd";
    case 3: return digits + "rd";
    default: return digits + "th";
  }
}

Color Misc::CreateColor(int r, int g, int b, int a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// Shifts the skipped decimals into the whole part, drops that part, then scales the wanted digits
// up: 0.125 with 2 and 1 gives 1.25, 0.25, then 25. The sign is lost, and so are leading zeros,
// since the result is an int.
int Misc::GetDigits(float value, int digitAmount, int startDigitIndex) {
  const auto power = static_cast<float>(std::pow(10.0, startDigitIndex));
  const float shifted = power * value;
  const float fraction = shifted - std::trunc(shifted);
  const double digits = std::pow(10.0, digitAmount) * static_cast<double>(fraction);
  return static_cast<int>(std::trunc(std::abs(digits)));
}

namespace {

// Decodes the first UTF-8 code point; its length in bytes goes to length (0 when malformed).
char32_t FirstCodePoint(const std::string& text, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  // The high bits of the lead byte tell how many continuation bytes follow; -1 marks a byte that
  // cannot start a character.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || text.size() < static_cast<std::size_t>(extra) + 1) {
    length = 0;
    return 0;
  }
  // The mask strips the length marker and keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation
  // bytes. For C3 A9 the lead gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
  char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    if ((next >> 6) != 0x2) {
      length = 0;
      return 0;
    }
    point = (point << 6) | (next & 0x3F);
  }
  length = static_cast<std::size_t>(extra) + 1;
  return point;
}

// The reverse of FirstCodePoint: the size of the code point picks one to four bytes, so 0xE9
// becomes C3 A9 again.
std::string Encode(char32_t point) {
  std::string out;
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
  return out;
}

}  // namespace

std::string Misc::UppercaseFirst(const std::string& text) {
  if (text.empty()) return {};
  std::size_t length = 0;
  const char32_t first = FirstCodePoint(text, length);
  // Malformed text is returned unchanged rather than partly rewritten.
  if (length == 0) return text;
  const std::locale locale;
  // Stays as it is when the code point does not fit in wchar_t, as above 0xFFFF where that type
  // has 16 bits.
  char32_t upper = first;
  if (first < 0x80) {
    upper = static_cast<unsigned char>(std::use_facet<std::ctype<char>>(locale).toupper(static_cast<char>(first)));
  } else if (first <= static_cast<char32_t>(WCHAR_MAX)) {
    upper = static_cast<char32_t>(std::use_facet<std::ctype<wchar_t>>(locale).toupper(static_cast<wchar_t>(first)));
  }
  return Encode(upper) + text.substr(length);
}
