#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>
#include <array>

namespace qm::engine {

std::span<const std::string_view> FieldEnumNames(CombineMode) {
  static constexpr std::array<std::string_view, 4> NAMES{"Average", "Minimum", "Multiply",
                                                         "Maximum"};
  return NAMES;
}

void PhysicsMaterial::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("friction", friction);
  v.Field("bounciness", bounciness);
  v.Field("frictionCombine", frictionCombine);
  v.Field("bounceCombine", bounceCombine);
}

float PhysicsMaterial::Combine(float a, CombineMode modeA, float b, CombineMode modeB) {
  // The enum's order is the priority order.
  switch (std::max(modeA, modeB)) {
    case CombineMode::Average:
      return (a + b) * 0.5f;
    case CombineMode::Minimum:
      return std::min(a, b);
    case CombineMode::Multiply:
      return a * b;
    case CombineMode::Maximum:
      return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

}  // namespace qm::engine
