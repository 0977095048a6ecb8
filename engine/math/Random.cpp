#include "engine/math/Random.h"

#include <cmath>

namespace qm::engine {
namespace {

// splitmix64 spreads one 64-bit seed over xoshiro's 256 bits of state; its outputs are a
// bijection of a counter, so the state can never be all zeros (xoshiro's one bad state).
uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
  Seed(seed);
}

void Random::Seed(uint64_t seed) {
  for (uint64_t& word : state_)
    word = SplitMix64(seed);
}

uint64_t Random::NextU64() {
  // xoshiro256** (Blackman and Vigna).
  uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive >= maxExclusive) return minInclusive;
  // The span fits 32 bits even for the whole int range. Lemire's multiply-and-reject: the high
  // half of draw * span is the result, and the few low halves that would favour some results
  // are drawn again, so every value is equally likely.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t product = (NextU64() >> 32) * span;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = (NextU64() >> 32) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(minInclusive + static_cast<int64_t>(product >> 32));
}

float Random::ValueFromDraw(uint64_t draw) {
  // 2^24 evenly spaced values from 0 to 1 inclusive; each is exact in float.
  return static_cast<float>(draw >> 40) / 16777215.0f;
}

float Random::RangeFromValue(float value, float min, float max) {
  if (value <= 0.0f) return min;
  if (value >= 1.0f) return max;
  double mapped = static_cast<double>(min) + (static_cast<double>(max) - min) * value;
  float result = static_cast<float>(mapped);
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return result < lo ? lo : (result > hi ? hi : result);
}

float Random::Range(float min, float max) {
  return RangeFromValue(Value(), min, max);
}

float Random::Value() {
  return ValueFromDraw(NextU64());
}

bool Random::Percent(int gate) {
  return PercentPasses(Range(0, 100), gate);
}

// The shapes below reject points of the cube outside the ball instead of using sin / cos, whose
// last bits differ between maths libraries. Each coordinate is drawn in its own statement: the
// order in which function arguments are evaluated is left to the compiler.

glm::vec3 Random::InBall() {
  for (;;) {
    glm::vec3 p;
    p.x = Range(-1.0f, 1.0f);
    p.y = Range(-1.0f, 1.0f);
    p.z = Range(-1.0f, 1.0f);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnSphere() {
  for (;;) {
    glm::vec3 p;
    p.x = Range(-1.0f, 1.0f);
    p.y = Range(-1.0f, 1.0f);
    p.z = Range(-1.0f, 1.0f);
    float lengthSquared = glm::dot(p, p);
    // Points too near the centre would lose their direction to rounding.
    if (lengthSquared <= 1.0f && lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);
  }
}

glm::vec2 Random::InDisc() {
  for (;;) {
    glm::vec2 p;
    p.x = Range(-1.0f, 1.0f);
    p.y = Range(-1.0f, 1.0f);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::quat Random::RandomRotation() {
  // A uniform point of the 4-ball, pushed out to its surface, is a uniform orientation.
  for (;;) {
    glm::quat q;
    q.w = Range(-1.0f, 1.0f);
    q.x = Range(-1.0f, 1.0f);
    q.y = Range(-1.0f, 1.0f);
    q.z = Range(-1.0f, 1.0f);
    float lengthSquared = glm::dot(q, q);
    if (lengthSquared <= 1.0f && lengthSquared > 1e-4f) return q / std::sqrt(lengthSquared);
  }
}

}  // namespace qm::engine
