/*
 * Turns a distance into a fog visibility factor under the chosen falloff, and visits the settings
 * as flat fields so that a component can splice them into its own.
 */
#include "engine/render/EnvironmentSettings.h"

#include <array>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace qm::engine {

std::span<const std::string_view> FieldEnumNames(FogFalloff) {
  static constexpr std::array<std::string_view, 3> NAMES{"Linear", "Exponential",
                                                         "ExponentialSquared"};
  return NAMES;
}

float EnvironmentSettings::Visibility(float distance) const {
  if (!fog) return 1;
  switch (fogFalloff) {
    case FogFalloff::Linear:
      // An empty or reversed range becomes a hard step at fogStart, which also keeps a zero
      // divisor out of the next line.
      if (fogEnd <= fogStart) return distance < fogStart ? 1.0f : 0.0f;
      // With fogStart 0 and fogEnd 300, a distance of 75 gives 225 / 300 = 0.75.
      return Saturate((fogEnd - distance) / (fogEnd - fogStart));
    case FogFalloff::Exponential:
      return std::exp(-fogDensity * distance);
    case FogFalloff::ExponentialSquared: {
      const float x = fogDensity * distance;
      return std::exp(-x * x);
    }
  }
  return 1;
}

void EnvironmentSettings::VisitFields(FieldVisitor& v) {
  v.Field("fog", fog);
  v.Field("fogColor", fogColor);
  v.Field("fogFalloff", fogFalloff);
  v.Field("fogDensity", fogDensity);
  v.Field("fogStart", fogStart);
  v.Field("fogEnd", fogEnd);
  v.Field("ambientLight", ambientLight);
}

}  // namespace qm::engine
