#pragma once
// Texts of numbers as the player sees them, and small colour and digit helpers.

#include <string>

#include "platform/Math.h"

class Misc {
 public:
  // The colour of a third place.
  static const Color BRONZE;

  // An int with the device's group separators and no decimals ("1,250" with English grouping).
  static std::string FormatNumber(int number);
  // A short amount: 12M from 10,000,000 on, 100K from 100,000 on, otherwise the plain number.
  static std::string AmountToString(int amount);
  // An English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th; 0 and below plain.
  static std::string NumberToOrdinal(int number);
  // A colour from four components 0 to 255.
  static Color CreateColor(int r, int g, int b, int a);
  // The digitAmount decimal digits of value after its first startDigitIndex decimal places, as
  // single precision gives them (GetDigits(0.125, 2, 1) is 25).
  static int GetDigits(float value, int digitAmount, int startDigitIndex);
  // The text with its first character in upper case, by the device's rules; "" for "".
  static std::string UppercaseFirst(const std::string& text);
};
