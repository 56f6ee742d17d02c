#pragma once
// The fields of a driver request, read the one way every command reads them: a missing or
// mistyped field is a RequestError that names it, which becomes the answer's "error". A number
// is checked against the type it is read into, so that nothing wraps or overflows on the way.
// The request line itself is bounded too: its length and its nesting.

#include <cstdint>
#include <climits>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/Json.h"

namespace app {

// A request that cannot be carried out; its message becomes the answer's "error".
struct RequestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The longest request line read, in bytes, and the deepest nesting of arrays and objects in it.
constexpr std::size_t MAX_REQUEST_BYTES = 1024 * 1024;
constexpr int MAX_REQUEST_NESTING = 64;

// The request in the line; a line too long, nested too deep, not JSON, or with a number beyond
// what a double holds is a RequestError.
Json ParseRequest(const std::string& line);

// The field, which must be present.
const Json& Field(const Json& request, const char* name);
// A number; JSON numbers are always finite.
double NumberField(const Json& request, const char* name);
// A number a float holds (at most FLT_MAX in size), read as a float.
float FloatField(const Json& request, const char* name);
// A whole number a long holds.
std::int64_t IntegerField(const Json& request, const char* name);
// A whole number from min to max, read as an int.
int IntField(const Json& request, const char* name, int min = INT_MIN, int max = INT_MAX);
std::string StringField(const Json& request, const char* name);
bool BoolField(const Json& request, const char* name);
// The field when present, otherwise fallback.
double NumberField(const Json& request, const char* name, double fallback);
int IntField(const Json& request, const char* name, int fallback, int min, int max);

}  // namespace app
