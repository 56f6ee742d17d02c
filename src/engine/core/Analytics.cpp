/*
 * Hands custom events to AnalyticsLog, which rejects payloads that are not objects.
 */
#include "platform/Analytics.h"

#include <string>

#include "engine/core/AnalyticsLog.h"

void Analytics::CustomEvent(std::string_view eventName, const Json& payload) {
  engine::AnalyticsLog::Get().Record(std::string(eventName), payload);
}
