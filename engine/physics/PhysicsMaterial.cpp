/*
 * Lists a surface material's fields for a visitor and blends two touching surfaces' values into
 * one.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>
#include <array>

namespace qm::engine {

std::span<const std::string_view> FieldEnumNames(SurfaceMix) {
  // Same order as the enumerators; static storage keeps the returned span valid.
  static constexpr std::array<std::string_view, 4> NAMES{"Mean", "Least", "Product", "Greatest"};
  return NAMES;
}

void PhysicsMaterial::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("friction", friction);
  v.Field("bounciness", bounciness);
  v.Field("frictionMix", frictionMix);
  v.Field("bounceMix", bounceMix);
}

// 0.6 with Mean against 0.1 with Least gives 0.1, whichever side comes first.
float PhysicsMaterial::Mix(float a, SurfaceMix mixA, float b, SurfaceMix mixB) {
  // The enum's order is the priority order.
  switch (std::max(mixA, mixB)) {
    case SurfaceMix::Mean:
      return (a + b) * 0.5f;
    case SurfaceMix::Least:
      return std::min(a, b);
    case SurfaceMix::Product:
      return a * b;
    case SurfaceMix::Greatest:
      return std::max(a, b);
  }
  // Reached only by a value outside the four enumerators.
  return (a + b) * 0.5f;
}

}  // namespace qm::engine
