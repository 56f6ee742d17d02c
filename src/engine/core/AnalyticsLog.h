#pragma once
// Analytics as JSON lines appended to analytics.jsonl in the data folder.

#include <fstream>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace engine {

class AnalyticsLog {
 public:
  // The log's file inside the data folder.
  static constexpr const char* FILE_NAME = "analytics.jsonl";

  static AnalyticsLog& Get();

  void Open(const std::string& dataDir);
  void Close();
  // Appends the event to the file (each line complete once this returns) and to the events.
  // The payload must be a JSON object.
  void Record(const std::string& eventName, const Json& payload);
  // The events recorded since Open, as {"event": name, "payload": {...}, "time": seconds}.
  const std::vector<Json>& GetEvents() const;
  const std::string& GetPath() const { return path; }

 private:
  std::ofstream file;
  std::string path;
  std::vector<Json> events;
  bool warnedUnsaved = false;
};

}  // namespace engine
