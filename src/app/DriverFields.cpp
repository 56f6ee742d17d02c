/*
 * Checks a request line and reads typed values out of it, turning each fault it finds into a
 * RequestError. ParseRequest tests length, then nesting, and only then parses. The typed readers
 * get their value through Field, check its JSON type and then its range, and convert last. The
 * overloads with a fallback use it only when the field is absent, and otherwise hand over to the
 * strict ones.
 */
#include "app/DriverFields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace app {

namespace {

std::string FieldError(const char* name, const std::string& demand) { return std::string("field '") + name + "' " + demand; }

// How deep arrays and objects nest in the line, counted before parsing so that a line of a
// million brackets costs nothing but the count. Brackets inside strings do not count.
int NestingOf(const std::string& line) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : line) {
    if (inString) {
      // The character after a backslash is skipped whatever it is, so \" does not end the string,
      // while in "\\" the second backslash is used up and the quote after it does.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // One level too many settles the answer, so the rest of the line is not scanned.
      if (deepest > MAX_REQUEST_NESTING) return deepest;
    } else if (c == ']' || c == '}') {
      // Stray closing brackets can take depth below zero and make later levels count too low. The
      // parser stops at the first stray bracket, so those levels are never built.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Json ParseRequest(const std::string& line) {
  // ReadLine keeps one byte more than the limit of an overlong line, and that byte is what makes
  // this test fire.
  if (line.size() > MAX_REQUEST_BYTES) {
    throw RequestError("the request is longer than " + std::to_string(MAX_REQUEST_BYTES) + " bytes");
  }
  if (NestingOf(line) > MAX_REQUEST_NESTING) {
    throw RequestError("the request nests arrays and objects deeper than " + std::to_string(MAX_REQUEST_NESTING) + " levels");
  }
  // Both parser errors become RequestErrors here; otherwise Driver::Handle would report them as a
  // failure of the game.
  try {
    return Json::parse(line);
  } catch (const Json::parse_error& error) {
    throw RequestError(std::string("malformed JSON: ") + error.what());
  } catch (const Json::out_of_range& error) {
    // A number too large for a double (1e400, a 400-digit integer).
    throw RequestError(std::string("a number is out of range: ") + error.what());
  }
}

// The reference points into request and lasts no longer than it does. A field holding null counts
// as present, and is then refused by the typed readers.
const Json& Field(const Json& request, const char* name) {
  auto found = request.find(name);
  if (found == request.end()) throw RequestError(std::string("missing field '") + name + "'");
  return *found;
}

double NumberField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_number()) throw RequestError(FieldError(name, "must be a number"));
  const double number = value.get<double>();
  if (!std::isfinite(number)) throw RequestError(FieldError(name, "must be a finite number"));
  return number;
}

float FloatField(const Json& request, const char* name) {
  const double number = NumberField(request, name);
  // Compared as doubles before the cast, because converting a value outside float's range is
  // undefined: 1e39 is refused here.
  if (std::fabs(number) > static_cast<double>(FLT_MAX)) {
    throw RequestError(FieldError(name, "must be a number from -3.40282e+38 to 3.40282e+38 (a float)"));
  }
  return static_cast<float>(number);
}

std::int64_t IntegerField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  // Goes by how the number is written: 3 passes, 3.0 is stored as floating point and is refused.
  if (!value.is_number_integer()) throw RequestError(FieldError(name, "must be an integer"));
  // 64 bits on every target (a long has 32 on some). Above the largest, JSON's whole numbers are
  // kept unsigned: read signed they would wrap.
  using Limits = std::numeric_limits<std::int64_t>;
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())) {
    throw RequestError(FieldError(name, "must be an integer from " + std::to_string(Limits::min()) + " to " +
                                            std::to_string(Limits::max())));
  }
  return value.get<std::int64_t>();
}

// Beware of the overload with a fallback: two numbers after the name are min and max, three are
// fallback, min and max.
int IntField(const Json& request, const char* name, int min, int max) {
  const Json& value = Field(request, name);
  if (!value.is_number_integer()) throw RequestError(FieldError(name, "must be an integer"));
  // Whole numbers from the parser are unsigned when not negative; each kind is compared as itself.
  bool inRange;
  if (value.is_number_unsigned()) {
    const std::uint64_t number = value.get<std::uint64_t>();
    // A negative bound cast to unsigned would turn huge, so the signs are tested first. With min
    // -5 and max 10, a 7 passes: max is not negative, 7 <= 10, and min <= 0 skips the last
    // comparison. A negative max refuses every unsigned number.
    inRange = max >= 0 && number <= static_cast<std::uint64_t>(max) && (min <= 0 || number >= static_cast<std::uint64_t>(min));
  } else {
    const std::int64_t number = value.get<std::int64_t>();
    inRange = number >= min && number <= max;
  }
  if (!inRange) throw RequestError(FieldError(name, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max)));
  return static_cast<int>(value.get<std::int64_t>());
}

std::string StringField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_string()) throw RequestError(FieldError(name, "must be a string"));
  return value.get<std::string>();
}

bool BoolField(const Json& request, const char* name) {
  const Json& value = Field(request, name);
  if (!value.is_boolean()) throw RequestError(FieldError(name, "must be true or false"));
  return value.get<bool>();
}

double NumberField(const Json& request, const char* name, double fallback) {
  return request.contains(name) ? NumberField(request, name) : fallback;
}

// The fallback is returned as it is, without a check against min and max. An explicit null is not
// absent and gets the type error.
int IntField(const Json& request, const char* name, int fallback, int min, int max) {
  return request.contains(name) ? IntField(request, name, min, max) : fallback;
}

}  // namespace app
