/*
 * Reads the circle's centre once at start and turns the prop about it each frame, so later moves
 * of the target do not shift the orbit.
 */
#include "menus/OrbitAroundTarget.h"

namespace qm::game {

void OrbitAroundTarget::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("Target", Target);
  v.Field("Speed", Speed);
}

void OrbitAroundTarget::OnStart() {
  QM_FAIL_IF(!Target, "menus", "orbiting prop '{}' has no target", object().Path());
  m_TargetPosition = Target->transform().position();
}

void OrbitAroundTarget::OnFrame() {
  // At Speed 90 a 0.02 s frame turns the prop 1.8 degrees.
  transform().RotateAbout(m_TargetPosition, {0, 1, 0}, Speed * engine().clock().frameTime());
}

QM_REGISTER_COMPONENT(OrbitAroundTarget)

}  // namespace qm::game
