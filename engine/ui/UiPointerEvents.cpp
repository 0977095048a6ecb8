/*
 * Adds the drag switch to the fields inherited from Component.
 */
#include "engine/ui/UiPointerEvents.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(UiPointerEvents)

void UiPointerEvents::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("takesDrags", takesDrags);
}

}  // namespace qm::engine
