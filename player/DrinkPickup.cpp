/*
 * Finds the player once at start, then on each use describes his thirst to the shared Consume
 * routine, which does the actual feeding. The item supplies its own amounts and clips, so this
 * class holds no rules about thirst itself.
 */
#include "player/DrinkPickup.h"

#include "common/NpcPlayerLink.h"
#include "player/Consumable.h"
#include "player/PickupParts.h"
#include "player/PlayerCharacter.h"
#include "player/StuckObjects.h"

namespace qm::game {

void DrinkPickup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("removeOnUse", removeOnUse);
  v.Field("pickupSound", pickupSound);
  v.Field("fullSound", fullSound);
  v.Field("thirstToRemove", thirstToRemove);
  v.Field("healthToRestore", healthToRestore);
}

void DrinkPickup::DescribeMethods(MethodTable& m) {
  m.Method("PickUpItem", &DrinkPickup::PickUpItem);
  m.Method("FreePooledObjects", &DrinkPickup::FreePooledObjects);
}

void DrinkPickup::OnStart() {
  myTransform = &object();
  FPSPlayerComponent = NpcPlayerLink::Character(engine());
  // PickUpItem does not repeat this lookup, so a player who appears after start is not found.
  if (PlayerCharacter* player = FPSPlayerComponent.get()) playerObj = &player->object();
  IgnorePlayerCapsule(*this);
}

void DrinkPickup::PickUpItem() {
  PlayerCharacter* player = FPSPlayerComponent.get();
  QM_FAIL_IF(!player, "pickup", "{}: no player to feed", object().Path());
  // UpdateThirst goes along as a member pointer, so Consume can change the right need without
  // knowing which one it is.
  Consume(*this, *player,
          Need{.used = player->usePlayerThirst,
               .points = player->thirstPoints,
               .toRemove = thirstToRemove,
               .update = &PlayerCharacter::UpdateThirst},
          healthToRestore, removeOnUse, pickupSound, fullSound);
}

void DrinkPickup::FreePooledObjects() {
  // The qualified name is needed: inside the class the plain name finds this method, which takes
  // no argument.
  qm::game::FreePooledObjects(object());
}

QM_REGISTER_COMPONENT(DrinkPickup)

}  // namespace qm::game
