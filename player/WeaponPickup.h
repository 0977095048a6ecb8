#pragma once
// A weapon lying in the level (placed, spawned, or dropped by a dying NPC), tagged "Usable".
// The player takes it with the use button ("PickUpItem"): a weapon he lacks becomes carried and
// goes into his hands, "equipped" under its store key, "playerWeapon" set to it and a clip added
// to its stored ammunition; with a full inventory the held (or first droppable) weapon makes
// room. A weapon he carries takes a clip into its reserve instead, unless the reserve is full.
// A lasting item (removeOnUse false) stays and is a source of weapons only.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerWeapons;

class WeaponPickup : public Component {
  QM_COMPONENT(WeaponPickup, Component)
 public:
  Ref<SceneObject> weaponObj;  // the player's weapon this item gives, found at start
  Ref<SceneObject> myTransform;
  int weaponNumber = 0;  // its place in PlayerWeapons.weaponOrder
  int weaponToDrop = 0;
  bool removeOnUse = true;
  float removeTime = 0;
  double startTime = 0;
  std::string pickupSound, fullSound;  // clips
  std::string weaponPickupReticle;     // sprite shown while the player aims at it
  bool isObjectiveType = false;
  int objectiveIndex = 0;
  std::string weaponKey, weaponAmoKey;  // store keys: ownership and stored ammunition

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void PickUpItem(SceneObject* user);
  void OnPickupSciFiWeapon(PlayerWeapons& weapons);
  void RemovePickup();
  // Removes the item waitTime scaled seconds from now (a dead NPC's gun).
  Routine DestroyWeapon(float waitTime);

 protected:
  void OnStart() override;

 private:
  void MakeRoom(PlayerWeapons& weapons);
  Ref<PlayerWeapons> weapons_;
};

}  // namespace qm::game
