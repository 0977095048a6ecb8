#pragma once
// Ammunition for one of the player's weapons lying in the level (or a thrown grenade that came
// to rest, from the object pool), tagged "Usable". Taken with the use button ("PickUpItem"), it
// adds ammoToAdd to the weapon's reserve and to its stored ammunition; grenades (a throwable)
// the player did not carry become carried and go into his hands. A full reserve leaves the item
// with only its full sound.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerWeapons;
class WeaponBehaviour;

class AmmoPickup : public Component {
  QM_COMPONENT(AmmoPickup, Component)
 public:
  static constexpr int GRENADE_WEAPON = 10;  // the grenades' place in the weapon order

  Ref<SceneObject> weaponObj;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<SceneObject> myTransform;
  int weaponNumber = 0;
  int objectPoolIndex = 0;  // 0: not from the pool
  bool removeOnUse = true;
  std::string pickupSound, fullSound;  // clips
  int ammoToAdd = 1;
  std::string ammoPickupReticle;  // sprite
  std::string amoKey;             // the weapon's stored-ammunition key

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void PickUpItem(SceneObject* user);
  void OnPickupAmo();

 protected:
  void OnStart() override;
};

}  // namespace qm::game
