#pragma once
// A health pack lying in the level, or, in its radar form, the radar unit of a level, tagged
// "Usable". Taken with the use button ("PickUpItem", or in the zombie mode as soon as the
// player looks at it), a health pack heals healthToAdd unless the player is at full health
// (then only its full sound, and it stays); the radar stores "radar" = "equipped" for good,
// completes its level objective and brings up the radar and the map markers.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerCharacter;

class HealthPickup : public Component {
  QM_COMPONENT(HealthPickup, Component)
 public:
  Ref<SceneObject> myTransform;
  Ref<PlayerCharacter> FPSPlayerComponent;
  bool isRadar = false;
  int objectiveIndex = 0;
  float healthToAdd = 25;
  bool removeOnUse = true;
  std::string pickupSound, fullSound;  // clips
  std::string healthPickupReticle;     // sprite
  Ref<SceneObject> particle;           // hidden when the radar is taken

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void PickUpItem(SceneObject* user);

 protected:
  void OnStart() override;
};

}  // namespace qm::game
