#pragma once
// How a positional voice fades with its distance from the listener. Distances in metres.
//
//   Linear:      1 up to minDistance, then (maxDistance - d) / (maxDistance - minDistance),
//                reaching 0 at maxDistance and staying 0 beyond it.
//   Logarithmic: 1 up to minDistance, then minDistance / d (the inverse-distance law, which a
//                listener hears as a logarithmic fade: -6 dB per doubling of the distance).
//                Beyond maxDistance it stays at minDistance / maxDistance: the sound stops
//                getting quieter there but is never cut, so a far explosion does not click off.
//
// minDistance is taken as at least MIN_DISTANCE_FLOOR and maxDistance as at least minDistance,
// so no setting divides by zero; with maxDistance == minDistance a linear voice drops from 1 to
// 0 at that distance.
#include <span>
#include <string_view>

namespace qm::engine {

enum class RollOff { Logarithmic, Linear };

std::span<const std::string_view> FieldEnumNames(RollOff);

inline constexpr float MIN_DISTANCE_FLOOR = 0.0001f;  // metres

float DistanceGain(RollOff mode, float minDistance, float maxDistance, float distance);

}  // namespace qm::engine
