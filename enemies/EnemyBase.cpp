#include "enemies/EnemyBase.h"

namespace qm::game {

void EnemyBase::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("HP", HP);
  v.Field("isDead", isDead);
}

void EnemyBase::takeHit(int hitStrength, SceneObject* /*enemyObj*/, glm::vec3 /*direction*/) {
  if (isDead) return;
  ++hitsTaken;
  HP -= hitStrength;
  if (HP <= 0) isDead = true;
}

QM_REGISTER_COMPONENT(EnemyBase)

}  // namespace qm::game
