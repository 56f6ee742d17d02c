#pragma once
// The game's config file (config.json in the asset folder), read once at start.

#include <string>
#include <string_view>

#include "platform/Json.h"

namespace engine {

class ConfigFile {
 public:
  static ConfigFile& Get();

  // Reads the file; a missing or malformed file logs a line and leaves every value at its fallback.
  void Load(const std::string& path);
  // The value at a dotted path ("sound.volume"), or nullptr.
  const Json* Find(std::string_view path) const;
  // Forgets every value.
  void Clear();

 private:
  Json root = Json::object();
};

}  // namespace engine
