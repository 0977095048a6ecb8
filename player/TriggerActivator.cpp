/*
 * Switches the target collider on at each entry, without testing what came in; a missing target
 * goes to QM_FAIL_IF before it is used.
 */
#include "player/TriggerActivator.h"

#include "engine/physics/Collider.h"

namespace qm::game {

void TriggerActivator::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("triggerToActivate", triggerToActivate);
}

void TriggerActivator::OnTriggerBegin(engine::Collider&) {
  engine::Collider* target = triggerToActivate.get();
  QM_FAIL_IF(!target, "player", "{}: no trigger to re-arm", object().Path());
  target->SetEnabled(true);
}

QM_REGISTER_COMPONENT(TriggerActivator)

}  // namespace qm::game
