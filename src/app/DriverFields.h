#pragma once
// The fields of a driver request, read the one way every command reads them: a missing or
// mistyped field is a RequestError that names it, which becomes the answer's "error".

#include <stdexcept>
#include <string>

#include "platform/Json.h"

namespace app {

// A request that cannot be carried out; its message becomes the answer's "error".
struct RequestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The field, which must be present.
const Json& Field(const Json& request, const char* name);
double NumberField(const Json& request, const char* name);
long IntegerField(const Json& request, const char* name);
std::string StringField(const Json& request, const char* name);
bool BoolField(const Json& request, const char* name);
// The field when present, otherwise fallback.
double NumberField(const Json& request, const char* name, double fallback);
long IntegerField(const Json& request, const char* name, long fallback);

}  // namespace app
