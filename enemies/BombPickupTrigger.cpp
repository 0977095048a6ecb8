#include "enemies/BombPickupTrigger.h"

#include "engine/physics/PhysicsTypes.h"
#include "session/LevelController.h"

namespace qm::game {

void BombPickupTrigger::OnContactBegin(const engine::Contact& contact) {
  if (!contact.object || contact.object->tag != "Player") return;
  PickUp();
}

void BombPickupTrigger::PickUp() {
  if (!object().shownInScene()) return;  // picked up already
  Transform* parent = transform().parent();
  auto* level = parent ? parent->object().Get<LevelController>() : nullptr;
  QM_FAIL_IF(!level, "bomb", "{}: the bomb's parent has no LevelController", object().Path());
  level->pickupBomb();
  object().SetShown(false);
}

QM_REGISTER_COMPONENT(BombPickupTrigger)

}  // namespace qm::game
