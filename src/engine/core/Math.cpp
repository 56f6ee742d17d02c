/*
 * Converts between Euler angles in degrees and quaternions, and blends colours.
 */
#include "platform/Math.h"

#include <cmath>

// The rightmost factor acts first: a vector turns about z, then x, then y. QuatToEuler relies on
// this order.
Quat EulerToQuat(Vec3 eulerDegrees) {
  const Vec3 radians = glm::radians(eulerDegrees);
  const Quat x = glm::angleAxis(radians.x, Vec3(1, 0, 0));
  const Quat y = glm::angleAxis(radians.y, Vec3(0, 1, 0));
  const Quat z = glm::angleAxis(radians.z, Vec3(0, 0, 1));
  return y * x * z;
}

// Maps into [0, 360): -90 becomes 270, and a rounding error such as -0.0001 gives 0 instead of
// 359.9999.
static float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 359.9995f) wrapped = 0.0f;
  return wrapped;
}

Vec3 QuatToEuler(Quat q) {
  // Inverse of R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinX = -m[2][1];
  float x, y, z;
  if (std::abs(sinX) < 0.9999f) {
    x = std::asin(sinX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees y and z turn about the same axis, so z is set to 0 and y takes both:
    // (90, 50, 20) comes back as (90, 30, 0).
    x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
