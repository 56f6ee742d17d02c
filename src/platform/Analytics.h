#pragma once
// Analytics: named custom events with a key-value payload.

#include <string_view>

#include "platform/Json.h"

class Analytics {
 public:
  static void CustomEvent(std::string_view eventName, const Json& payload = Json::object());
};
