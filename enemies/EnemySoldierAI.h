#pragma once
// The squad soldier's brain. For now it holds the soldier's health and its damage entry,
// reached through its body parts' EnemyHitZone; ranks, cover, alerts and the soldier's
// routines come with the soldier's own work.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class EnemySoldierAI : public Component {
  QM_COMPONENT(EnemySoldierAI, Component)
 public:
  float health = 100;
  int headShotHits = 0;  // head hits taken

  void VisitFields(FieldVisitor& v) override;

  // attacker, isPlayer and isExplosion are not used by the soldier.
  void damageHit(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker,
                 bool isPlayer, bool isExplosion, bool isHeadShot);
};

}  // namespace qm::game
