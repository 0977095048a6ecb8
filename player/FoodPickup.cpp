/*
 * Looks the player up at start and, when used, hands Consume a description of his hunger together
 * with this item's amounts, clips and removal setting. Consume is shared between kinds of item, so
 * a change in its behaviour reaches more than food.
 */
#include "player/FoodPickup.h"

#include "common/NpcPlayerLink.h"
#include "player/Consumable.h"
#include "player/PickupParts.h"
#include "player/PlayerCharacter.h"
#include "player/StuckObjects.h"

namespace qm::game {

void FoodPickup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("removeOnUse", removeOnUse);
  v.Field("pickupSound", pickupSound);
  v.Field("fullSound", fullSound);
  v.Field("hungerToRemove", hungerToRemove);
  v.Field("healthToRestore", healthToRestore);
}

void FoodPickup::DescribeMethods(MethodTable& m) {
  m.Method("PickUpItem", &FoodPickup::PickUpItem);
  m.Method("FreePooledObjects", &FoodPickup::FreePooledObjects);
}

void FoodPickup::OnStart() {
  myTransform = &object();
  FPSPlayerComponent = NpcPlayerLink::Character(engine());
  // With no player at start playerObj stays empty too, and PickUpItem stops at its check.
  if (PlayerCharacter* player = FPSPlayerComponent.get()) playerObj = &player->object();
  IgnorePlayerCapsule(*this);
}

void FoodPickup::PickUpItem() {
  PlayerCharacter* player = FPSPlayerComponent.get();
  QM_FAIL_IF(!player, "pickup", "{}: no player to feed", object().Path());
  // The Need ties the hunger switch, points and update method together; they must all belong to
  // the same need, or one would be tested and another changed.
  Consume(*this, *player,
          Need{.used = player->usePlayerHunger,
               .points = player->hungerPoints,
               .toRemove = hungerToRemove,
               .update = &PlayerCharacter::UpdateHunger},
          healthToRestore, removeOnUse, pickupSound, fullSound);
}

void FoodPickup::FreePooledObjects() {
  // Without the namespace the call would resolve to this method and not compile with an argument.
  qm::game::FreePooledObjects(object());
}

QM_REGISTER_COMPONENT(FoodPickup)

}  // namespace qm::game
