#include "enemies/EnemySoldierAI.h"

namespace qm::game {

void EnemySoldierAI::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("health", health);
}

void EnemySoldierAI::damageHit(float damage, glm::vec3 /*attackDir*/, glm::vec3 /*attackerPos*/,
                               Transform* /*attacker*/, bool /*isPlayer*/, bool /*isExplosion*/,
                               bool isHeadShot) {
  if (health <= 0) return;
  health = health - damage <= 0 ? 0 : health - damage;
  if (isHeadShot) ++headShotHits;
  Log::Debug("soldier", "{} hit for {} ({} left)", object().Path(), damage, health);
}

QM_REGISTER_COMPONENT(EnemySoldierAI)

}  // namespace qm::game
