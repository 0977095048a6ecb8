#pragma once
// Scalar, angle and vector helpers that gameplay code steers, fades and aims with. Angles are in
// degrees; times (smoothTime, deltaTime) in seconds of whichever clock the caller steps with
// (usually the scaled frame time); speeds in units per second of that clock. Rotations and the
// engine's axis convention are in Rotation.h.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace qm::engine {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;

// Vectors shorter than this count as zero: far below any distance the game cares about, and
// above the rounding noise left by subtracting two nearby float positions.
inline constexpr float VECTOR_EPSILON = 1e-5f;

// ---- Scalars ---------------------------------------------------------------------------------

inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Saturate(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

inline float Extrapolate(float a, float b, float t) {
  return a + (b - a) * t;
}
// t clamped to [0, 1]; t = 0 gives exactly a and t = 1 exactly b.
inline float Lerp(float a, float b, float t) {
  return t >= 1.0f ? b : Extrapolate(a, b, Saturate(t));
}

// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float Unlerp(float a, float b, float v) {
  return a == b ? 0.0f : Saturate((v - a) / (b - a));
}

// t wrapped into [0, length): Wrap(-1, 3) is 2. A length <= 0 gives 0.
float Wrap(float t, float length);
// t bounced between 0 and length, symmetric about 0: PingPong(4, 3) and PingPong(-2, 3) are 2.
float PingPong(float t, float length);

// Hermite ease between from and to, t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// Steps current towards target by at most maxDelta and never past it; the target itself is
// returned once it is within reach. A negative maxDelta moves away.
float StepTowards(float current, float target, float maxDelta);

// |a - b| is below a millionth of the larger one, or below a few float epsilons near zero.
bool Approximately(float a, float b);

// ---- Angles (degrees) ------------------------------------------------------------------------

// Shortest signed turn from current to target, in (-180, 180]: DeltaAngle(350, 10) is 20.
float DeltaAngle(float current, float target);

// a plus the shortest turn to b times t (clamped to [0, 1]). Not wrapped, so it stays continuous
// with a: LerpDegrees(350, 10, 0.5) is 360, and t = 1 gives an angle equal to b modulo 360.
float LerpDegrees(float a, float b, float t);

// StepTowards for angles: turns the shorter way and returns target once it is within reach.
float StepTowardsDegrees(float current, float target, float maxDelta);

// ---- Smooth damping --------------------------------------------------------------------------
// A critically damped spring (the usual exponential approximation) that follows target, keeping
// its velocity in the caller's variable between calls. smoothTime is roughly the time to reach
// the target; maxSpeed caps the speed. It never overshoots: when a step would pass the target
// it stops there with zero velocity (also when it starts at the target with some velocity). A
// deltaTime <= 0 (a paused clock) returns current and leaves velocity untouched.

float Damp(float current, float target, float& velocity, float smoothTime, float deltaTime,
           float maxSpeed = INFINITY);
glm::vec3 Damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
               float deltaTime, float maxSpeed = INFINITY);
// Damp towards the nearest equivalent of target (the shorter way round); like LerpDegrees
// the result is not wrapped.
float DampDegrees(float current, float target, float& velocity, float smoothTime, float deltaTime,
                  float maxSpeed = INFINITY);

// ---- Vectors ---------------------------------------------------------------------------------

// v scaled to unit length, or zero for a vector shorter than VECTOR_EPSILON.
glm::vec3 SafeNormalize(glm::vec3 v);

// Unsigned angle between two directions in degrees, in [0, 180]; 0 when either is zero.
float Angle(glm::vec3 a, glm::vec3 b);

// Angle from `from` to `to` in degrees, in [-180, 180], positive when turning `from` to `to` is a
// positive rotation about `axis` (so SignedAngleAbout(forward, right, up) is +90). Only the side of
// the axis matters, not its length or exact direction.
float SignedAngleAbout(glm::vec3 from, glm::vec3 to, glm::vec3 axis);

// v with its component along normal removed (v itself for a zero normal).
glm::vec3 AlongPlane(glm::vec3 v, glm::vec3 normal);

// Steps current towards target by at most maxDelta (units) and never past it.
glm::vec3 StepTowards(glm::vec3 current, glm::vec3 target, float maxDelta);

inline glm::vec3 Extrapolate(glm::vec3 a, glm::vec3 b, float t) {
  return a + (b - a) * t;
}
// t clamped to [0, 1]; t = 1 gives exactly b.
inline glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
  return t >= 1.0f ? b : Extrapolate(a, b, Saturate(t));
}

}  // namespace qm::engine
