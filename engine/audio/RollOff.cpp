/*
 * Turns a distance into a gain from 0 to 1, and names the modes in the order of the enum's values.
 */
#include "engine/audio/RollOff.h"

#include <algorithm>
#include <array>

namespace qm::engine {

std::span<const std::string_view> FieldEnumNames(RollOff) {
  static constexpr std::array<std::string_view, 2> NAMES{"Logarithmic", "Linear"};
  return NAMES;
}

float DistanceGain(RollOff mode, float minDistance, float maxDistance, float distance) {
  const float lo = std::max(minDistance, MIN_DISTANCE_FLOOR);
  const float hi = std::max(maxDistance, lo);
  if (distance <= lo) return 1.0f;
  if (mode == RollOff::Linear) {
    if (distance >= hi) return 0.0f;
    return (hi - distance) / (hi - lo);
  }
  // With 1 and 500 metres, distance 4 gives 0.25 and distance 1000 gives 1/500.
  return lo / std::min(distance, hi);
}

}  // namespace qm::engine
