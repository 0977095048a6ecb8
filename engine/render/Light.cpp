/*
 * Registers the light component, names its kinds and visits its fields after those of the base
 * component; no lighting is computed here.
 */
#include "engine/render/Light.h"

#include <array>

namespace qm::engine {

QM_REGISTER_COMPONENT(Light)

std::span<const std::string_view> FieldEnumNames(LightKind) {
  // In the same order as the enumerators of LightKind.
  static constexpr std::array<std::string_view, 3> NAMES{"Directional", "Point", "Spot"};
  return NAMES;
}

void Light::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("type", type);
  v.Field("color", color);
  v.Field("intensity", intensity);
  v.Field("range", range);
  v.Field("spotAngle", spotAngle);
  v.Field("projectedTexture", projectedTexture);
  v.Field("castsShadows", castsShadows);
}

}  // namespace qm::engine
