#include "engine/math/Rotation.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

#include "engine/math/MathUtil.h"

namespace qm::engine {
namespace {

constexpr double PI_D = 3.14159265358979323846;
constexpr double DEG = PI_D / 180.0;

// Below this, in the decomposition in QuatToEuler, the pitch is taken as exactly +-90 degrees.
// A float quaternion built at the pole carries about 1e-7 of rounding in these terms; snapping
// within 1e-6 moves the rotation by less than 3e-6 radians.
constexpr double GIMBAL_EPSILON = 1e-6;

// RotationFacing takes forward and up as parallel when the sine of the angle between them is below
// 1e-6 (this is its square).
constexpr float PARALLEL_EPSILON = 1e-12f;

// An angle in degrees wrapped into [0, 360) as a float: rounding to float can turn 359.99999999
// into 360, which must read 0.
float WrapDegrees(double degrees) {
  // fmod is exact and leaves an angle inside the open circle as it is: the test skips the call
  // for the angles an arc tangent gives, which all are.
  double wrapped = degrees > -360.0 && degrees < 360.0 ? degrees : std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  if (result >= 360.0f || result < 0.0f) result = 0.0f;
  return result;
}

glm::quat NormalizedOrIdentity(glm::quat q) {
  float lengthSquared = glm::dot(q, q);
  if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) return glm::quat(1, 0, 0, 0);
  return q / std::sqrt(lengthSquared);
}

// Half a circle about an axis perpendicular to `from`: up when it can, right otherwise.
glm::quat HalfTurnAbout(glm::vec3 from) {
  glm::vec3 axis = glm::vec3(0, 1, 0) - from * from.y;
  if (glm::dot(axis, axis) < 1e-6f) axis = glm::vec3(1, 0, 0) - from * from.x;
  axis = glm::normalize(axis);
  return glm::quat(0, axis.x, axis.y, axis.z);
}

}  // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
  glm::dquat qx = glm::angleAxis(degrees.x * DEG, glm::dvec3(1, 0, 0));
  glm::dquat qy = glm::angleAxis(degrees.y * DEG, glm::dvec3(0, 1, 0));
  glm::dquat qz = glm::angleAxis(degrees.z * DEG, glm::dvec3(0, 0, 1));
  return glm::quat(qy * qx * qz);
}

namespace {

// The part of the decomposition every angle needs: the rotation normalised in double, and the
// lengths u and v of its two half-angle pairs (see QuatToEuler). False for a quaternion with
// no direction (zero or not finite), whose angles all read 0.
struct EulerTerms {
  double w, x, y, z;
  double u, v;
};

bool TermsOf(glm::quat q, EulerTerms& t) {
  double w = q.w, x = q.x, y = q.y, z = q.z;
  double length = std::sqrt(w * w + x * x + y * y + z * z);
  if (!(length > 0.0) || !std::isfinite(length)) return false;
  w /= length;
  x /= length;
  y /= length;
  z /= length;
  t = {w, x, y, z, std::hypot(w + x, y - z), std::hypot(w - x, y + z)};
  return true;
}

double HalfDifference(const EulerTerms& t) {  // (yaw - roll) / 2
  return std::atan2(t.y - t.z, t.w + t.x);
}

double HalfSum(const EulerTerms& t) {  // (yaw + roll) / 2
  return std::atan2(t.y + t.z, t.w - t.x);
}

}  // namespace

glm::vec3 QuatToEuler(glm::quat q) {
  // Expanding qY(b) * qX(a) * qZ(c) with half angles gives, for pitch a in [-90, 90]:
  //   w + x = cos((b - c) / 2) * u,   y - z = sin((b - c) / 2) * u,   u = cos(a/2) + sin(a/2)
  //   w - x = cos((b + c) / 2) * v,   y + z = sin((b + c) / 2) * v,   v = cos(a/2) - sin(a/2)
  // u and v are never negative there, so both half-angle sums come out of atan2 without the
  // loss of precision that asin has near the poles, and the pitch follows from u and v:
  // u = sqrt2 cos(45 - a/2), v = sqrt2 sin(45 - a/2). A quaternion's sign (q and -q) shifts
  // both half sums by 180 degrees, which leaves yaw and roll the same modulo 360.
  EulerTerms t;
  if (!TermsOf(q, t)) return {0, 0, 0};
  double halfDifference = HalfDifference(t);
  double halfSum = HalfSum(t);

  double pitch, yaw, roll;
  if (t.v < GIMBAL_EPSILON) {
    // Looking straight down: only yaw - roll is defined. Put it all into yaw.
    pitch = PI_D / 2;
    yaw = 2.0 * halfDifference;
    roll = 0.0;
  } else if (t.u < GIMBAL_EPSILON) {
    // Looking straight up: only yaw + roll is defined.
    pitch = -PI_D / 2;
    yaw = 2.0 * halfSum;
    roll = 0.0;
  } else {
    pitch = PI_D / 2 - 2.0 * std::atan2(t.v, t.u);
    yaw = halfSum + halfDifference;
    roll = halfSum - halfDifference;
  }
  return {WrapDegrees(pitch / DEG), WrapDegrees(yaw / DEG), WrapDegrees(roll / DEG)};
}

float EulerAngleOf(glm::quat q, EulerAxis axis) {
  EulerTerms t;
  if (!TermsOf(q, t)) return 0;
  const bool down = t.v < GIMBAL_EPSILON;
  const bool up = !down && t.u < GIMBAL_EPSILON;
  double radians = 0;
  switch (axis) {
    case EulerAxis::Pitch:
      radians = down ? PI_D / 2 : up ? -PI_D / 2 : PI_D / 2 - 2.0 * std::atan2(t.v, t.u);
      break;
    case EulerAxis::Yaw:
      radians = down ? 2.0 * HalfDifference(t)
                : up ? 2.0 * HalfSum(t)
                     : HalfSum(t) + HalfDifference(t);
      break;
    case EulerAxis::Roll:
      radians = down || up ? 0.0 : HalfSum(t) - HalfDifference(t);
      break;
  }
  return WrapDegrees(radians / DEG);
}

glm::quat RotationAbout(float degrees, glm::vec3 axis) {
  float lengthSquared = glm::dot(axis, axis);
  if (!(lengthSquared > 0.0f)) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * DEG_TO_RAD, axis / std::sqrt(lengthSquared));
}

glm::quat RotationFacing(glm::vec3 forward, glm::vec3 up) {
  float forwardSquared = glm::dot(forward, forward);
  if (!(forwardSquared > 0.0f)) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / std::sqrt(forwardSquared);

  // In our frame right = up x forward and up = forward x right (cross(Y, Z) = X).
  glm::vec3 right = glm::cross(up, f);
  float rightSquared = glm::dot(right, right);
  float upSquared = glm::dot(up, up);
  if (!(upSquared > 0.0f) || rightSquared <= PARALLEL_EPSILON * upSquared) {
    return RotationBetween(glm::vec3(0, 0, 1), f);
  }
  right /= std::sqrt(rightSquared);
  glm::vec3 trueUp = glm::cross(f, right);
  // Columns are where the rotation sends +X, +Y and +Z.
  return NormalizedOrIdentity(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat RotationBetween(glm::vec3 from, glm::vec3 to) {
  // In double: for nearly opposite directions the quaternion's w is 1 + cos, a difference of
  // nearly equal numbers that float would round to nothing.
  glm::dvec3 a(from), b(to);
  double fromLength = glm::length(a);
  double toLength = glm::length(b);
  if (!(fromLength > 0.0) || !(toLength > 0.0)) return glm::quat(1, 0, 0, 0);
  a /= fromLength;
  b /= toLength;

  double cosine = glm::dot(a, b);
  glm::dvec3 axis = glm::cross(a, b);
  // The half-way quaternion (1 + cos, a x b) has no axis left when the directions are opposite.
  if (cosine < 0.0 && glm::dot(axis, axis) < 1e-20) return HalfTurnAbout(glm::vec3(a));
  glm::dquat q = glm::normalize(glm::dquat(1.0 + cosine, axis.x, axis.y, axis.z));
  return glm::quat(q);
}

glm::quat SlerpExtrapolate(glm::quat a, glm::quat b, float t) {
  a = NormalizedOrIdentity(a);
  b = NormalizedOrIdentity(b);
  double cosine = static_cast<double>(glm::dot(a, b));
  // q and -q are the same orientation: go the shorter way round.
  if (cosine < 0.0) {
    b = -b;
    cosine = -cosine;
  }
  double wa, wb;
  if (cosine > 1.0 - 1e-9) {
    // Almost the same orientation: the sine below vanishes, and the straight line is exact
    // enough.
    wa = 1.0 - t;
    wb = t;
  } else {
    double angle = std::acos(cosine);
    double sine = std::sin(angle);
    wa = std::sin((1.0 - t) * angle) / sine;
    wb = std::sin(t * angle) / sine;
  }
  glm::quat result(static_cast<float>(wa * a.w + wb * b.w), static_cast<float>(wa * a.x + wb * b.x),
                   static_cast<float>(wa * a.y + wb * b.y),
                   static_cast<float>(wa * a.z + wb * b.z));
  return NormalizedOrIdentity(result);
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) {
  if (t <= 0.0f) return NormalizedOrIdentity(a);
  if (t >= 1.0f) return NormalizedOrIdentity(b);
  return SlerpExtrapolate(a, b, t);
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  float angle = AngleBetween(from, to);
  if (angle <= 0.0f || maxDegrees >= angle) return NormalizedOrIdentity(to);
  return SlerpExtrapolate(from, to, maxDegrees / angle);
}

float AngleBetween(glm::quat a, glm::quat b) {
  // The turn from a to b is conj(a) * b; its angle from atan2 stays precise for small angles,
  // where acos of a dot product near 1 does not.
  glm::dquat da(a.w, a.x, a.y, a.z);
  glm::dquat db(b.w, b.x, b.y, b.z);
  glm::dquat turn = glm::conjugate(da) * db;
  double vectorLength = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
  if (!(vectorLength > 0.0)) return 0.0f;
  return static_cast<float>(2.0 * std::atan2(vectorLength, std::abs(turn.w)) / DEG);
}

glm::vec3 Rotate(glm::quat q, glm::vec3 v) {
  return q * v;
}

glm::quat Inverse(glm::quat q) {
  float lengthSquared = glm::dot(q, q);
  if (!(lengthSquared > 0.0f)) return glm::quat(1, 0, 0, 0);
  return glm::conjugate(q) / lengthSquared;
}

}  // namespace qm::engine
