#include "engine/math/MathUtil.h"

#include <cfloat>
#include <cmath>

namespace qm::engine {
namespace {

// The exponential approximation of a critically damped spring: one step of deltaTime, with
// `change` the offset from the target (already limited by the caller).
struct SpringStep {
  float decay;  // share of the offset left after the step
  float omega;  // spring rate, 1 / seconds
};

SpringStep Spring(float smoothTime, float deltaTime) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  return {1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x), omega};
}

}  // namespace

float Wrap(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float result = t - std::floor(t / length) * length;
  // Rounding can land exactly on length (Wrap(-1e-9, 360)) or a hair below zero.
  if (result >= length || result < 0.0f) result = 0.0f;
  return result;
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float wrapped = Wrap(t, 2.0f * length);
  return length - std::fabs(wrapped - length);
}

float SmoothStep(float from, float to, float t) {
  t = Saturate(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}

float StepTowards(float current, float target, float maxDelta) {
  float difference = target - current;
  if (std::fabs(difference) <= maxDelta) return target;
  return current + (difference > 0.0f ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}

float DeltaAngle(float current, float target) {
  // In double so that large angles (a yaw accumulated over many turns) keep their fraction.
  // fmod is exact and gives a difference inside the open circle back as it is, which most are:
  // the test skips the call for them.
  const double turn = static_cast<double>(target) - static_cast<double>(current);
  double difference = turn > -360.0 && turn < 360.0 ? turn : std::fmod(turn, 360.0);
  if (difference <= -180.0) difference += 360.0;
  if (difference > 180.0) difference -= 360.0;
  return static_cast<float>(difference);
}

float LerpDegrees(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Saturate(t);
}

float StepTowardsDegrees(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (std::fabs(delta) <= maxDelta) return target;
  return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

float Damp(float current, float target, float& velocity, float smoothTime, float deltaTime,
           float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  SpringStep spring = Spring(smoothTime, deltaTime);
  float goal = target;

  // Limit the offset, so that the spring never asks for more than maxSpeed.
  float maxChange = std::fmax(0.0f, maxSpeed) * std::fmax(0.0001f, smoothTime);
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;

  float temp = (velocity + spring.omega * change) * deltaTime;
  velocity = (velocity - spring.omega * temp) * spring.decay;
  float output = target + (change + temp) * spring.decay;

  // Reached or past the goal, or moving off it from a standstill there: stop at the goal.
  float before = goal - current;
  float after = output - goal;
  if (before * after >= 0.0f) {
    velocity = 0.0f;
    return goal;
  }
  return output;
}

glm::vec3 Damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
               float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  SpringStep spring = Spring(smoothTime, deltaTime);
  glm::vec3 goal = target;

  float maxChange = std::fmax(0.0f, maxSpeed) * std::fmax(0.0001f, smoothTime);
  glm::vec3 change = current - target;
  float changeLength = glm::length(change);
  if (changeLength > maxChange) change *= maxChange / changeLength;
  target = current - change;

  glm::vec3 temp = (velocity + spring.omega * change) * deltaTime;
  velocity = (velocity - spring.omega * temp) * spring.decay;
  glm::vec3 output = target + (change + temp) * spring.decay;

  // Reached or past the plane through the goal across the approach, or moving off the goal
  // from a standstill there: stop at the goal.
  glm::vec3 before = goal - current;
  glm::vec3 after = output - goal;
  if (glm::dot(before, after) >= 0.0f) {
    velocity = glm::vec3(0.0f);
    return goal;
  }
  return output;
}

float DampDegrees(float current, float target, float& velocity, float smoothTime, float deltaTime,
                  float maxSpeed) {
  target = current + DeltaAngle(current, target);
  return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

glm::vec3 SafeNormalize(glm::vec3 v) {
  float length = glm::length(v);
  if (!(length >= VECTOR_EPSILON)) return glm::vec3(0.0f);
  return v / length;
}

float Angle(glm::vec3 a, glm::vec3 b) {
  if (!(glm::length(a) >= VECTOR_EPSILON) || !(glm::length(b) >= VECTOR_EPSILON)) return 0.0f;
  // atan2 of |a x b| and a . b stays precise near 0 and 180 degrees, where acos does not.
  glm::dvec3 da(a), db(b);
  double sine = glm::length(glm::cross(da, db));
  double cosine = glm::dot(da, db);
  return static_cast<float>(std::atan2(sine, cosine) * (180.0 / 3.14159265358979323846));
}

float SignedAngleAbout(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
  float angle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 AlongPlane(glm::vec3 v, glm::vec3 normal) {
  glm::vec3 n = SafeNormalize(normal);
  return v - n * glm::dot(v, n);
}

glm::vec3 StepTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
  glm::vec3 difference = target - current;
  float distance = glm::length(difference);
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + difference * (maxDelta / distance);
}

}  // namespace qm::engine
