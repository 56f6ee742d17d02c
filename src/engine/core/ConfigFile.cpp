#include "engine/core/ConfigFile.h"

#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace engine {

ConfigFile& ConfigFile::Get() {
  static ConfigFile config;
  return config;
}

void ConfigFile::Load(const std::string& path) {
  Clear();
  // A folder or a pipe in the file's place is as unreadable as a missing file (a pipe would
  // hold up the start).
  std::error_code error;
  std::ifstream file;
  if (std::filesystem::is_regular_file(path, error)) file.open(path);
  if (!file.is_open() || !file) {
    Log::Warning("Config: cannot read " + path + "; every value takes its default");
    return;
  }
  Json parsed = Json::parse(file, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("Config: " + path + " is not a JSON object; every value takes its default");
    return;
  }
  root = std::move(parsed);
}

const Json* ConfigFile::Find(std::string_view path) const {
  const Json* at = &root;
  while (true) {
    const std::size_t dot = path.find('.');
    const std::string_view name = path.substr(0, dot);
    if (name.empty() || !at->is_object()) return nullptr;
    const auto member = at->find(name);
    if (member == at->end()) return nullptr;
    at = &*member;
    if (dot == std::string_view::npos) return at;
    path.remove_prefix(dot + 1);
  }
}

void ConfigFile::Clear() { root = Json::object(); }

}  // namespace engine
