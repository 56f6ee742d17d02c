#pragma once
// The log: one line per message. Lines start with their module, e.g. "Store: ...".

#include <string_view>

class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
};
