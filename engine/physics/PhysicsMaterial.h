#pragma once
// Surface data of a collider: how it rubs and bounces against another. When two colliders
// touch, each value is combined with the other side's by the mode of higher priority of the
// two (Maximum > Multiply > Minimum > Average), so a material can insist on being slippery
// (Minimum) whatever it touches. Set on a Collider through its "material" field.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace qm::engine {

enum class CombineMode { Average, Minimum, Multiply, Maximum };
std::span<const std::string_view> FieldEnumNames(CombineMode);

struct PhysicsMaterial {
  std::string name = "Default";
  float friction = 0.6f;    // Coulomb coefficient, 0 = ice
  float bounciness = 0.0f;  // restitution, 0 = no bounce, 1 = full bounce
  CombineMode frictionCombine = CombineMode::Average;
  CombineMode bounceCombine = CombineMode::Average;

  void VisitFields(FieldVisitor& v);
  bool operator==(const PhysicsMaterial&) const = default;

  // The value two touching surfaces share.
  static float Combine(float a, CombineMode modeA, float b, CombineMode modeB);
};

}  // namespace qm::engine
