/*
 * Gives the player the weapon numbered weaponNumber, or a clip for it when he already carries it.
 * The start resolves that number to the weapon's object, and PickUpItem then works on it: it
 * writes the stored keys, makes room in a full inventory, marks the weapon carried, starts the
 * switch to it and ends in RemovePickup. DestroyWeapon is a separate, timed way out that gives
 * nothing and plays no sound.
 */
#include "player/WeaponPickup.h"

#include <algorithm>

#include "player/PickupParts.h"
#include "player/PlayerWeapons.h"
#include "player/StuckObjects.h"
#include "player/WeaponBehaviour.h"
#include "session/GamePrefs.h"
#include "session/SessionEvents.h"

namespace qm::game {

void WeaponPickup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weaponNumber", weaponNumber);
  v.Field("removeOnUse", removeOnUse);
  v.Field("pickupSound", pickupSound);
  v.Field("fullSound", fullSound);
  v.Field("weaponPickupReticle", weaponPickupReticle);
  v.Field("isObjectiveType", isObjectiveType);
  v.Field("objectiveIndex", objectiveIndex);
  v.Field("weaponKey", weaponKey);
  v.Field("weaponAmoKey", weaponAmoKey);
}

void WeaponPickup::DescribeMethods(MethodTable& m) {
  m.Method("PickUpItem", &WeaponPickup::PickUpItem);
  m.Method("RemovePickup", &WeaponPickup::RemovePickup);
  m.Routine("DestroyWeapon", &WeaponPickup::DestroyWeapon);
}

// A number without a weapon leaves weaponObj null; the item then stays in the level, and
// PickUpItem fails with a log line.
void WeaponPickup::OnStart() {
  myTransform = &object();
  weapons_ = FindPlayerWeapons(*this);
  IgnorePlayerCapsule(*this);
  if (PlayerWeapons* weapons = weapons_.get()) {
    WeaponBehaviour* weapon = WeaponNumbered(*weapons, weaponNumber);
    if (weapon)
      weaponObj = &weapon->object();
    else
      Log::Debug("pickup", "{}: no weapon numbered {} to give", object().Path(), weaponNumber);
  }
}

void WeaponPickup::PickUpItem(SceneObject* /*user*/) {
  PlayerWeapons* weapons = weapons_.get();
  WeaponBehaviour* weapon = weaponObj ? weaponObj->Get<WeaponBehaviour>() : nullptr;
  QM_FAIL_IF(!weapons || !weapon, "pickup", "{}: no weapon to give", object().Path());
  // 2. A weapon he carries takes a clip, when there is room and the item is consumed by it.
  if (weapon->haveWeapon) {
    if (weapon->ammo < weapon->maxAmmo && removeOnUse && !weapon->isMelee()) {
      // A clip that does not fit is cut at the maximum: 85 rounds plus a clip of 30 with maxAmmo
      // 100 gives 100, and the item is still used up.
      weapon->ammo = std::min(weapon->ammo + weapon->bulletsPerClip, weapon->maxAmmo);
      RemovePickup();
    } else {
      PlayPickupSound(*this, fullSound);
    }
    return;
  }
  // 3.
  OnPickupSciFiWeapon(*weapons);
  if (weapons->totalWeapons >= weapons->maxWeapons && weapon->addsToTotalWeaps) MakeRoom(*weapons);
  weapon->haveWeapon = true;
  // A weapon from a lasting item can be fetched again, so MakeRoom later takes it away without
  // leaving a copy in the level.
  weapon->dropWillDupe = !removeOnUse;
  // The new weapon's switch replaces any switch the room-making started.
  weapons->StopRoutine("SelectWeapon");
  weapons->StartRoutine(weapons->SelectWeapon(weaponNumber, false, false), "SelectWeapon");
  weapons->UpdateTotalWeapons();
  if (isObjectiveType && !session::CompleteObjective(objectiveIndex))
    Log::Debug("pickup", "{}: objective {} taken with no session", object().Path(), objectiveIndex);
  RemovePickup();
}

void WeaponPickup::OnPickupSciFiWeapon(PlayerWeapons& /*weapons*/) {
  WeaponBehaviour* weapon = weaponObj ? weaponObj->Get<WeaponBehaviour>() : nullptr;
  if (!weaponKey.empty()) GamePrefs::SetStringGameKeyValue(weaponKey, "equipped");
  GamePrefs::SetIntegerGameKeyValue(GamePrefs::selectedWeapon, weaponNumber);
  if (weapon && !weaponAmoKey.empty())
    GamePrefs::SetVariableIntegerGameKeyValue(weaponAmoKey, weapon->bulletsPerClip);
  if (weapon) weapon->haveWeapon = true;
}

// Frees one place, by a real drop or by just clearing haveWeapon. A lasting item takes the second
// way, otherwise each exchange at it would leave another weapon lying around.
void WeaponPickup::MakeRoom(PlayerWeapons& weapons) {
  WeaponBehaviour* weapon = weaponObj->Get<WeaponBehaviour>();
  WeaponBehaviour* held = weapons.WeaponAt(weapons.currentWeapon);
  const bool lasting = !removeOnUse;
  auto removeWithoutCopy = [](WeaponBehaviour& w) {
    w.haveWeapon = false;
    w.dropWillDupe = false;
  };
  if (held && held->droppable) {
    if (lasting || weapon->dropWillDupe || held->dropWillDupe) {
      removeWithoutCopy(*held);
    } else {
      weapons.DropWeapon(weapons.currentWeapon);
    }
    return;
  }
  // The first carried droppable weapon from the held one upward, else from the first.
  const int count = static_cast<int>(weapons.weaponOrder.size());
  weaponToDrop = -1;
  // Two passes, the second skipped in effect once a weapon is found. With five weapons, number 3
  // held and number 1 the one that can go, the first pass tries 3 and 4, the second 0 and 1.
  for (int from : {weapons.currentWeapon, 0}) {
    for (int i = std::max(from, 0); i < count && weaponToDrop < 0; ++i) {
      WeaponBehaviour* w = weapons.WeaponAt(i);
      if (w && w->haveWeapon && w->droppable) weaponToDrop = i;
    }
  }
  WeaponBehaviour* dropped = weapons.WeaponAt(weaponToDrop);
  if (!dropped) return;
  if (lasting || weapon->dropWillDupe) {
    removeWithoutCopy(*dropped);
  } else {
    weapons.DropWeapon(weaponToDrop);
  }
}

void WeaponPickup::RemovePickup() {
  PlayPickupSound(*this, pickupSound);
  // A lasting item has played its sound by now and stays in place.
  if (!removeOnUse) return;
  FreePooledObjects(object());
  Destroy(&object());
}

Routine WeaponPickup::DestroyWeapon(float waitTime) {
  startTime = clock().time();
  removeTime = waitTime;
  // The comparison includes equality, so even a waitTime of 0 waits at least one frame.
  while (clock().time() <= startTime + waitTime)
    co_await NextFrame();
  FreePooledObjects(object());
  Destroy(&object());
}

QM_REGISTER_COMPONENT(WeaponPickup)

}  // namespace qm::game
