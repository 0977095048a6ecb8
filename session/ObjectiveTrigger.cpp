/*
 * Reports one objective to the session controller when the player enters, then hides its effect;
 * with no controller it stops before that, so the effect stays visible.
 */
#include "session/ObjectiveTrigger.h"

#include "engine/physics/Collider.h"
#include "session/GameController.h"

namespace qm::game {

void ObjectiveTrigger::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("objectiveIndex", objectiveIndex);
  v.Field("particleEffect", particleEffect);
}

void ObjectiveTrigger::OnTriggerBegin(engine::Collider& other) {
  if (other.object().tag != "Player") return;
  GameController* gc = GameController::instance.get();
  QM_FAIL_IF(!gc, "objective", "{}: no session controller", object().Path());
  gc->CompleteObjective(objectiveIndex);
  if (particleEffect) particleEffect->SetShown(false);
}

QM_REGISTER_COMPONENT(ObjectiveTrigger)

}  // namespace qm::game
