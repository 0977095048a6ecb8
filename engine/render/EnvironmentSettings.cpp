#include "engine/render/EnvironmentSettings.h"

#include <array>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace qm::engine {

std::span<const std::string_view> FieldEnumNames(FogMode) {
  static constexpr std::array<std::string_view, 3> NAMES{"Linear", "Exponential",
                                                         "ExponentialSquared"};
  return NAMES;
}

float EnvironmentSettings::Visibility(float distance) const {
  if (!fog) return 1;
  switch (fogMode) {
    case FogMode::Linear:
      if (fogEnd <= fogStart) return distance < fogStart ? 1.0f : 0.0f;
      return Clamp01((fogEnd - distance) / (fogEnd - fogStart));
    case FogMode::Exponential:
      return std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      const float x = fogDensity * distance;
      return std::exp(-x * x);
    }
  }
  return 1;
}

void EnvironmentSettings::VisitFields(FieldVisitor& v) {
  v.Field("fog", fog);
  v.Field("fogColor", fogColor);
  v.Field("fogMode", fogMode);
  v.Field("fogDensity", fogDensity);
  v.Field("fogStart", fogStart);
  v.Field("fogEnd", fogEnd);
  v.Field("ambientLight", ambientLight);
}

}  // namespace qm::engine
