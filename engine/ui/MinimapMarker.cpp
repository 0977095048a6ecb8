/*
 * Registers the marker component and hands its four fields, after the base class's own, to a
 * visitor.
 */
#include "engine/ui/MinimapMarker.h"

#include "engine/ui/UiRect.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(MinimapMarker)

void MinimapMarker::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("icon", icon);
  v.Field("color", color);
  v.Field("clampToEdge", clampToEdge);
  v.Field("iconRect", iconRect);
}

}  // namespace qm::engine
