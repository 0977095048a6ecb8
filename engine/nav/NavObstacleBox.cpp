/*
 * Registers the box component and exposes its centre and size as fields.
 */
#include "engine/nav/NavObstacleBox.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(NavObstacleBox)

void NavObstacleBox::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("center", center);
  v.Field("size", size);
}

}  // namespace qm::engine
