/*
 * Alternates an enemy between crouching and standing to fire, through two methods that schedule
 * each other by name after random delays.
 */
#include "enemies/HidingEnemy.h"

#include "enemies/EnemyBase.h"

namespace qm::game {

void HidingEnemy::VisitFields(FieldVisitor& v) {
  EnemyRole::VisitFields(v);
  v.Field("hideTimeMin", hideTimeMin);
  v.Field("hideTimeMax", hideTimeMax);
  v.Field("fireTimeMin", fireTimeMin);
  v.Field("fireTimeMax", fireTimeMax);
}

void HidingEnemy::DescribeMethods(MethodTable& m) {
  m.Method("hideBehind", &HidingEnemy::hideBehind);
  m.Method("comeOutAndFire", &HidingEnemy::comeOutAndFire);
}

void HidingEnemy::activateEnemy() {
  enemyBase = Get<EnemyBase>();
  EnemyRole::activateEnemy();
}

void HidingEnemy::hideBehind() {
  CancelCalls();  // ends the "Fire" chain of the last time out of cover
  SetAnimBool("crouch", true);
  CallLater("comeOutAndFire", engine().random().Range(hideTimeMin, hideTimeMax));
}

void HidingEnemy::comeOutAndFire() {
  SetAnimBool("crouch", false);
  CallLater("Fire", FIRST_SHOT_DELAY);
  // A time out of cover shorter than FIRST_SHOT_DELAY gives no shot: with 0.6 s drawn, hideBehind
  // cancels the shot due at 1 s.
  CallLater("hideBehind", engine().random().Range(fireTimeMin, fireTimeMax));
}

QM_REGISTER_COMPONENT(HidingEnemy)

}  // namespace qm::game
