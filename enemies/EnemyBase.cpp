#include "enemies/EnemyBase.h"

#include "session/SessionEvents.h"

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

bool EnemyBase::TakeHit(const Hit& hit, SceneObject& struck) {
  if (!hit.byPlayer) return false;
  if (session::PlayerShotEnemy(static_cast<int>(hit.amount), struck, hit.direction)) return true;
  Log::Debug("enemy", "{} hit on {} with no session controller", object().Path(), struck.Path());
  return false;
}

QM_REGISTER_COMPONENT(EnemyBase)

}  // namespace qm::game
