/*
 * Turns the object by speed each frame: 2 makes 120 degrees a second at 60 frames.
 */
#include "menus/ZSpinner.h"

namespace qm::game {

void ZSpinner::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("speed", speed);
}

void ZSpinner::OnFrame() {
  transform().Rotate(glm::vec3(0, 0, speed));
}

QM_REGISTER_COMPONENT(ZSpinner)

}  // namespace qm::game
