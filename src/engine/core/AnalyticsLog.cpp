#include "engine/core/AnalyticsLog.h"

#include <filesystem>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Time.h"

namespace engine {

AnalyticsLog& AnalyticsLog::Get() {
  static AnalyticsLog log;
  return log;
}

void AnalyticsLog::Open(const std::string& dataDir) {
  Close();
  if (dataDir.empty()) return;  // without a data folder the events stay in memory
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  path = (std::filesystem::path(dataDir) / FILE_NAME).string();
  // Only a regular file is appended to: opening a pipe would wait for a reader forever.
  const auto status = std::filesystem::symlink_status(path, error);
  if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular) {
    file.open(path, std::ios::out | std::ios::app);
  }
  if (!file.is_open() || !file) {
    Log::Error("Analytics: cannot open " + path + "; events are kept in memory only");
    warnedUnsaved = true;
  }
}

void AnalyticsLog::Close() {
  if (file.is_open()) file.close();
  file.clear();
  path.clear();
  events.clear();
  warnedUnsaved = false;
}

void AnalyticsLog::Record(const std::string& eventName, const Json& payload) {
  if (!payload.is_object()) {
    throw std::invalid_argument("Analytics: the payload of \"" + eventName + "\" must be a JSON object, not " +
                                std::string(payload.type_name()));
  }
  Json event = {{"event", eventName}, {"payload", payload}, {"time", Time::RealtimeSinceStartup()}};
  if (file.is_open()) {
    // Flushed per line so that a game ended by the system leaves only whole lines behind.
    file << event.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
  }
  if ((!file.is_open() || !file) && !warnedUnsaved) {
    warnedUnsaved = true;
    Log::Warning("Analytics: \"" + eventName + "\" and later events are not written to a file");
  }
  events.push_back(std::move(event));
}

const std::vector<Json>& AnalyticsLog::GetEvents() const { return events; }

}  // namespace engine
