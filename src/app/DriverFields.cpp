#include "app/DriverFields.h"

namespace app {

const Json& Field(const Json& request, const char* name) {
  auto found = request.find(name);
  if (found == request.end()) throw RequestError(std::string("missing field '") + name + "'");
  return *found;
}

double NumberField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_number()) throw RequestError(std::string("field '") + name + "' must be a number");
  return value.get<double>();
}

long IntegerField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_number_integer()) throw RequestError(std::string("field '") + name + "' must be an integer");
  return value.get<long>();
}

std::string StringField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_string()) throw RequestError(std::string("field '") + name + "' must be a string");
  return value.get<std::string>();
}

bool BoolField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_boolean()) throw RequestError(std::string("field '") + name + "' must be true or false");
  return value.get<bool>();
}

double NumberField(const Json& request, const char* name, double fallback) {
  return request.contains(name) ? NumberField(request, name) : fallback;
}

long IntegerField(const Json& request, const char* name, long fallback) {
  return request.contains(name) ? IntegerField(request, name) : fallback;
}

}  // namespace app
