/*
 * Lets the player collect the bomb by touch: the contact is filtered by tag, then PickUp reports
 * to the parent before hiding the bomb.
 */
#include "enemies/BombPickupTrigger.h"

#include "engine/physics/PhysicsTypes.h"
#include "session/SessionEvents.h"

namespace qm::game {

void BombPickupTrigger::OnContactBegin(const engine::Contact& contact) {
  if (!contact.object || contact.object->tag != "Player") return;
  PickUp();
}

void BombPickupTrigger::PickUp() {
  if (!object().shownInScene()) return;  // picked up already
  Transform* parent = transform().parent();
  QM_FAIL_IF(!parent || !session::BombPickedUp(parent->object()), "bomb",
             "{}: the bomb's parent has no LevelController", object().Path());
  // Hiding it is also what makes a second PickUp return early.
  object().SetShown(false);
}

QM_REGISTER_COMPONENT(BombPickupTrigger)

}  // namespace qm::game
