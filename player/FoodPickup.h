#pragma once
// A food item lying in the level, tagged "Usable": taken with the use button ("PickUpItem")
// it takes hungerToRemove off the player's hunger and gives back healthToRestore hit points.
// With the player's hunger off, or nothing to take, it only plays its full sound and stays.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerCharacter;

class FoodPickup : public Component {
  QM_COMPONENT(FoodPickup, Component)
 public:
  Ref<SceneObject> playerObj;
  Ref<SceneObject> myTransform;
  Ref<PlayerCharacter> FPSPlayerComponent;
  bool removeOnUse = true;
  std::string pickupSound, fullSound;  // clips
  int hungerToRemove = 15;
  int healthToRestore = 5;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void PickUpItem();
  void FreePooledObjects();

 protected:
  void OnStart() override;
};

}  // namespace qm::game
