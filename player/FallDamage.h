#pragma once
// The player's lean collider (physics layer 20) passes the damage it takes on to the player:
// NPC shots that hit it hurt the player as if they had hit the body, with no attacker and not
// as a melee attack.
#include "common/GameCommon.h"

namespace qm::game {

class PlayerCharacter;

class FallDamage : public Component {
  QM_COMPONENT(FallDamage, Component)
 public:
  Ref<PlayerCharacter> player;  // the player's, found at start when empty

  void VisitFields(FieldVisitor& v) override;
  void ApplyDamage(float damage);

 protected:
  void OnStart() override;
};

}  // namespace qm::game
