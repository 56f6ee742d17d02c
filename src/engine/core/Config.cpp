/*
 * Looks the dotted path up in ConfigFile on each call and converts a value only after its JSON
 * type is checked, so a mismatch gives the fallback; the number 1 passes as a float but not as a
 * bool.
 */
#include "platform/Config.h"

#include "engine/core/ConfigFile.h"

// A value of another type than asked for counts as missing.

std::string Config::GetString(std::string_view path, std::string_view fallback) {
  const Json* value = engine::ConfigFile::Get().Find(path);
  return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

float Config::GetFloat(std::string_view path, float fallback) {
  const Json* value = engine::ConfigFile::Get().Find(path);
  return value && value->is_number() ? value->get<float>() : fallback;
}

bool Config::GetBool(std::string_view path, bool fallback) {
  const Json* value = engine::ConfigFile::Get().Find(path);
  return value && value->is_boolean() ? value->get<bool>() : fallback;
}
