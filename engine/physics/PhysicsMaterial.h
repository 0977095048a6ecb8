#pragma once
// Surface data of a collider: how it rubs and bounces against another. When two colliders
// touch, each value is mixed with the other side's by the mix of higher priority of the two
// (Greatest > Product > Least > Mean), so a material can insist on being slippery (Least)
// whatever it touches. Set on a Collider through its "material" field.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace qm::engine {

enum class SurfaceMix { Mean, Least, Product, Greatest };
std::span<const std::string_view> FieldEnumNames(SurfaceMix);

struct PhysicsMaterial {
  std::string name = "Default";
  float friction = 0.6f;    // Coulomb coefficient, 0 = ice
  float bounciness = 0.0f;  // restitution, 0 = no bounce, 1 = full bounce
  SurfaceMix frictionMix = SurfaceMix::Mean;
  SurfaceMix bounceMix = SurfaceMix::Mean;

  void VisitFields(FieldVisitor& v);
  bool operator==(const PhysicsMaterial&) const = default;

  // The value two touching surfaces share.
  static float Mix(float a, SurfaceMix mixA, float b, SurfaceMix mixB);
};

}  // namespace qm::engine
