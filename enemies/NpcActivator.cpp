/*
 * Hides the listed objects on start and shows them again through ActivateObject, skipping empty
 * references.
 */
#include "enemies/NpcActivator.h"

namespace qm::game {

void NpcActivator::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("npcsToTrigger", npcsToTrigger);
}

void NpcActivator::DescribeMethods(MethodTable& m) {
  // Callers reach the method by this string, so it must match what they send.
  m.Method("ActivateObject", &NpcActivator::ActivateObject);
}

void NpcActivator::OnStart() {
  for (const Ref<SceneObject>& npc : npcsToTrigger)
    if (npc) npc->SetShown(false);
}

void NpcActivator::ActivateObject() {
  for (const Ref<SceneObject>& npc : npcsToTrigger)
    if (npc) npc->SetShown(true);
}

QM_REGISTER_COMPONENT(NpcActivator)

}  // namespace qm::game
