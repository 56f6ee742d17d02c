#pragma once
// The game's config file (config.json in the asset folder), read once at start.

#include <string>
#include <string_view>

#include "platform/Json.h"

namespace engine {

class ConfigFile {
 public:
  static ConfigFile& Get();

  // Reads the file. Each value the game reads has a default (the value it ships with): a file
  // that cannot be read or is not a JSON object logs one line and leaves every value at its
  // default; a value the file lacks or holds in the wrong type logs one line naming it and the
  // default used.
  void Load(const std::string& path);
  // The value at a dotted path ("sound.volume"), or nullptr.
  const Json* Find(std::string_view path) const;
  // Every value back to its default.
  void Clear();

 private:
  ConfigFile() { Clear(); }

  Json root;
};

}  // namespace engine
