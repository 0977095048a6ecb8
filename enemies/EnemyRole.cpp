/*
 * Holds the shared part of the roles: turning to the target each frame and a chain of timed shots.
 * Fire shoots through the EnemyBase and queues itself again by name, so the chain runs until
 * CancelCalls breaks it.
 */
#include "enemies/EnemyRole.h"

#include "enemies/EnemyBase.h"
#include "engine/anim/Animator.h"

namespace qm::game {

void EnemyRole::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("canLookAtPlayer", canLookAtPlayer);
  v.Field("enemyBase", enemyBase);
}

void EnemyRole::DescribeMethods(MethodTable& m) {
  m.Method("Fire", &EnemyRole::Fire);
}

void EnemyRole::OnEnabled() {
  enemyBase = Get<EnemyBase>();
  if (!enemyBase) Log::Debug("enemy", "{} has a role but no EnemyBase", object().Path());
}

void EnemyRole::OnFrame() {
  if (canLookAtPlayer && enemyBase) enemyBase->TurnTowardTarget(clock().frameTime());
}

void EnemyRole::activateEnemy() {
  canLookAtPlayer = true;
  // Called after canLookAtPlayer is set, so the cycle of the derived role starts with the turning
  // already on.
  StartRoleCycle();
}

void EnemyRole::Fire() {
  if (!enemyBase) return;
  enemyBase->fireAtPlayer();
  ScheduleFire();
}

void EnemyRole::ScheduleFire() {
  CallLater("Fire", FireSpeed());
}

float EnemyRole::FireSpeed() const {
  return enemyBase ? enemyBase->fireSpeed : 0;
}

void EnemyRole::deadAction() {
  canLookAtPlayer = false;
  // Breaks the chain of shots; routines are not stopped here, unlike in flashedEnemy.
  CancelCalls();
}

void EnemyRole::flashedEnemy() {
  CancelCalls();
  StopAllRoutines();
  canLookAtPlayer = false;
}

void EnemyRole::recoverFromFlash() {
  canLookAtPlayer = true;
  // Only the shots resume here, the first one fireSpeed seconds after the recovery.
  ScheduleFire();
}

engine::Animator* EnemyRole::Anim() const {
  return enemyBase && enemyBase->animator ? enemyBase->animator.get() : Get<engine::Animator>();
}

void EnemyRole::SetAnimBool(const char* name, bool value) const {
  if (engine::Animator* animator = Anim()) animator->SetBool(name, value);
}

}  // namespace qm::game
