#include "engine/core/ConfigFile.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace engine {

ConfigFile& ConfigFile::Get() {
  static ConfigFile config;
  return config;
}

namespace {

// Every value the game reads from its config file, with the default it takes when the file does
// not hold it right (the values the game ships with). A value's type is its default's.
const Json& Defaults() {
  static const Json defaults = {
      {"advertising", {{"gameIdIos", "swerve-ios"}, {"gameIdOther", "swerve-android"}, {"gameIdWeb", "swerve-web"}}},
      {"leaderboards", {{"theRopes", "the-ropes-hiscores"}, {"placeholder", "none"}}},
      {"storePage", {{"url", "https://store.swerve.example/apps/swerve-lanes"}, {"host", "store.swerve.example"}}},
      {"sound", {{"volume", 0.8}, {"mute", false}}},
  };
  return defaults;
}

const char* KindOf(const Json& value) {
  if (value.is_string()) return "a text";
  if (value.is_boolean()) return "true or false";
  return "a number a float holds";
}

bool SameType(const Json& value, const Json& like) {
  if (like.is_number()) return value.is_number() && std::fabs(value.get<double>()) <= static_cast<double>(FLT_MAX);
  return value.type() == like.type();
}

// The file's value at each known path over the default, one line for each one it lacks or holds
// in the wrong type; values the game does not know are kept as they are.
void Check(const Json& file, const Json& defaults, const std::string& prefix, const std::string& path, Json& into) {
  if (file.is_object()) {
    for (const auto& [name, value] : file.items()) {
      if (!defaults.contains(name)) into[name] = value;
    }
  }
  for (const auto& [name, fallback] : defaults.items()) {
    const std::string at = prefix + name;
    const auto found = file.is_object() ? file.find(name) : file.end();
    if (fallback.is_object()) {
      Check(found != file.end() ? *found : Json(), fallback, at + ".", path, into[name]);
    } else if (found == file.end()) {
      Log::Warning("Config: " + path + " has no " + at + "; the default " + fallback.dump() + " is used");
    } else if (!SameType(*found, fallback)) {
      Log::Warning("Config: " + at + " in " + path + " must be " + KindOf(fallback) + ", not " + found->dump() + "; the default " +
                   fallback.dump() + " is used");
    } else {
      into[name] = *found;
    }
  }
}

}  // namespace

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
  Json parsed;
  try {
    parsed = Json::parse(file);
  } catch (const Json::exception& problem) {
    // Not JSON, or a number beyond a double.
    Log::Warning("Config: " + path + " is not readable JSON (" + problem.what() + "); every value takes its default");
    return;
  }
  if (!parsed.is_object()) {
    Log::Warning("Config: " + path + " is not a JSON object; every value takes its default");
    return;
  }
  Check(parsed, Defaults(), "", path, root);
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

void ConfigFile::Clear() { root = Defaults(); }

}  // namespace engine
