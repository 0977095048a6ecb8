#pragma once
// A drink item lying in the level, tagged "Usable": taken with the use button ("PickUpItem")
// it takes thirstToRemove off the player's thirst and gives back healthToRestore hit points.
// With the player's thirst off, or nothing to take, it only plays its full sound and stays.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerCharacter;

class DrinkPickup : public Component {
  QM_COMPONENT(DrinkPickup, Component)
 public:
  Ref<SceneObject> playerObj;
  Ref<SceneObject> myTransform;
  Ref<PlayerCharacter> FPSPlayerComponent;
  bool removeOnUse = true;
  std::string pickupSound, fullSound;  // clips
  int thirstToRemove = 15;
  int healthToRestore = 5;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void PickUpItem();
  void FreePooledObjects();

 protected:
  void OnStart() override;
};

}  // namespace qm::game
