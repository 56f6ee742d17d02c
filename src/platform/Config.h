#pragma once
// Values of the game's config file (identifiers, addresses, sound), by dotted path such as
// "advertising.gameIdOther". A missing value gives the fallback.

#include <string>
#include <string_view>

class Config {
 public:
  static std::string GetString(std::string_view path, std::string_view fallback = {});
  static float GetFloat(std::string_view path, float fallback = 0.0f);
  static bool GetBool(std::string_view path, bool fallback = false);
};
