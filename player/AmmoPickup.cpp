/*
 * Fills one weapon's reserve when the player uses the item, then removes the item if removeOnUse
 * is set. OnStart finds the player's weapons and the one numbered weaponNumber, and PickUpItem
 * depends on both references.
 */
#include "player/AmmoPickup.h"

#include <algorithm>

#include "player/ObjectPool.h"
#include "player/PickupParts.h"
#include "player/PlayerWeapons.h"
#include "player/StuckObjects.h"
#include "player/WeaponBehaviour.h"
#include "session/GamePrefs.h"

namespace qm::game {

void AmmoPickup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weaponNumber", weaponNumber);
  v.Field("objectPoolIndex", objectPoolIndex);
  v.Field("removeOnUse", removeOnUse);
  v.Field("pickupSound", pickupSound);
  v.Field("fullSound", fullSound);
  v.Field("ammoToAdd", ammoToAdd);
  v.Field("ammoPickupReticle", ammoPickupReticle);
  v.Field("amoKey", amoKey);
}

void AmmoPickup::DescribeMethods(MethodTable& m) {
  m.Method("PickUpItem", &AmmoPickup::PickUpItem);
  m.Method("OnPickupAmo", &AmmoPickup::OnPickupAmo);
}

void AmmoPickup::OnStart() {
  myTransform = &object();
  PlayerWeaponsComponent = FindPlayerWeapons(*this);
  IgnorePlayerCapsule(*this);
  if (PlayerWeapons* weapons = PlayerWeaponsComponent.get()) {
    WeaponBehaviorComponent = WeaponNumbered(*weapons, weaponNumber);
    if (WeaponBehaviour* weapon = WeaponBehaviorComponent.get())
      weaponObj = &weapon->object();
    else
      Log::Debug("pickup", "{}: no weapon numbered {}", object().Path(), weaponNumber);
  }
}

// An empty amoKey means the pickup has no stored counterpart, and only the weapon's reserve
// changes.
void AmmoPickup::OnPickupAmo() {
  if (!amoKey.empty()) GamePrefs::SetVariableIntegerGameKeyValue(amoKey, ammoToAdd);
}

void AmmoPickup::PickUpItem(SceneObject* /*user*/) {
  WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  PlayerWeapons* weapons = PlayerWeaponsComponent.get();
  QM_FAIL_IF(!weapon || !weapons, "pickup", "{}: no weapon to fill", object().Path());
  // Checked before anything is added, so a refused item stays in the level and can be taken later.
  if (weapon->ammo >= weapon->maxAmmo) {
    PlayPickupSound(*this, fullSound);
    return;
  }
  OnPickupAmo();
  // Capped at the maximum: 28 held plus 5 with a limit of 30 gives 30.
  weapon->ammo = std::min(weapon->ammo + ammoToAdd, weapon->maxAmmo);
  PlayPickupSound(*this, pickupSound);
  if (weapon->isThrowable() && !weapon->haveWeapon) {
    weapon->haveWeapon = true;
    // A weapon switch already under way is stopped first, so two SelectWeapon routines do not run
    // at once.
    weapons->StopRoutine("SelectWeapon");
    weapons->StartRoutine(weapons->SelectWeapon(weapon->weaponNumber, false, false),
                          "SelectWeapon");
  }
  if (!removeOnUse) return;
  FreePooledObjects(object());
  ObjectPool* pool = ObjectPool::instance.get();
  // Index 0 means the item did not come from the pool, so it is destroyed, as it also is when no
  // pool exists.
  if (objectPoolIndex != 0 && pool) {
    pool->RecyclePooledObj(objectPoolIndex, &object());
  } else {
    Destroy(&object());
  }
}

QM_REGISTER_COMPONENT(AmmoPickup)

}  // namespace qm::game
