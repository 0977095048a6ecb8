#pragma once
// The game's seedable random source. Our own generator (xoshiro256**, seeded through
// splitmix64) and our own mappings to ranges, so a seed gives the same game on every machine and
// standard library (std:: distributions differ between libraries).
//
// The rules gameplay relies on:
// - whole-number ranges exclude the upper bound: Range(0, 3) gives 0, 1 or 2;
// - real ranges may return either bound: Range(0.0f, 1.0f) can give 0 and 1;
// - a percentage gate draws a whole number 0..99 and passes when the draw is at most the gate:
//   Percent(85) passes 86 draws in 100, Percent(-1) never passes, Percent(99) always does.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace qm::engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1);

  // Restarts the sequence: the same seed always gives the same draws.
  void Seed(uint64_t seed);

  // 64 uniformly random bits; every other draw is built from these.
  uint64_t NextU64();

  // A whole number in [minInclusive, maxExclusive), without bias; minInclusive when the range
  // is empty (min >= max).
  int Range(int minInclusive, int maxExclusive);
  // A real number between min and max with both bounds reachable (min > max is allowed).
  float Range(float min, float max);
  // A real number in [0, 1], both ends included.
  float Value();
  // The percentage gate: draws 0..99 and passes when the draw is at most `gate`.
  bool Percent(int gate);

  glm::vec3 InBall();          // uniform in the ball of radius 1
  glm::vec3 OnSphere();        // uniform on its surface
  glm::vec2 InDisc();          // uniform in the disc of radius 1
  glm::quat RandomRotation();  // uniform over all orientations

  // The pure mappings the draws above go through, public so their edge cases can be checked
  // without hunting for a seed that produces them.
  // [0, 1] from the top 24 bits of a draw: 0 gives 0, all ones gives exactly 1.
  static float ValueFromDraw(uint64_t draw);
  // A value in [0, 1] mapped onto [min, max]: 0 gives exactly min, 1 exactly max, and the
  // result never leaves the range despite rounding.
  static float RangeFromValue(float value, float min, float max);
  static bool PercentPasses(int draw, int gate) { return draw <= gate; }

 private:
  std::array<uint64_t, 4> state_{};
};

}  // namespace qm::engine
