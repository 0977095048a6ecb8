/*
 * Hides the listed objects on start and shows them when a collider tagged Player enters, with
 * fired_ blocking a second run before the object is gone.
 */
#include "enemies/NpcActivationTrigger.h"

#include "engine/physics/Collider.h"

namespace qm::game {

void NpcActivationTrigger::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("npcsToTrigger", npcsToTrigger);
}

void NpcActivationTrigger::OnStart() {
  for (const Ref<SceneObject>& npc : npcsToTrigger)
    if (npc) npc->SetShown(false);
}

void NpcActivationTrigger::OnTriggerBegin(engine::Collider& other) {
  if (fired_ || other.object().tag != "Player") return;
  fired_ = true;
  for (const Ref<SceneObject>& npc : npcsToTrigger)
    if (npc) npc->SetShown(true);
  // Removes the whole object, including other components on it.
  Destroy(&object());
}

QM_REGISTER_COMPONENT(NpcActivationTrigger)

}  // namespace qm::game
