/*
 * Turns the object by its rate times the frame time, so the speed does not depend on the frame
 * rate.
 */
#include "menus/ConstantRotation.h"

namespace qm::game {

void ConstantRotation::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("RotationAmount", RotationAmount);
}

void ConstantRotation::OnFrame() {
  transform().Rotate(RotationAmount * engine().clock().frameTime());
}

QM_REGISTER_COMPONENT(ConstantRotation)

}  // namespace qm::game
