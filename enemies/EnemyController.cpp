/*
 * Gives the enemy core its own rhythm instead of a role. StartCycle picks strafing, firing in
 * place or a run. When strafing, stopAndFire and startMovingAgain schedule each other in turn, so
 * the loop lasts until a flash recovery or death cancels the pending call. Clearing target is what
 * silences the enemy, since fireAtPlayer returns without one.
 */
#include "enemies/EnemyController.h"

#include "enemies/EnemyRunToPoints.h"
#include "enemies/EnemyStrafeMotion.h"
#include "engine/anim/Animator.h"

namespace qm::game {

void EnemyController::VisitFields(FieldVisitor& v) {
  // This goes straight to Component, so the base class's role flags are not visited, and
  // fireStrength is stored under the key bulletDamage.
  Component::VisitFields(v);
  v.Field("HP", HP);
  v.Field("target", target);
  v.Field("isDead", isDead);
  v.Field("levelController", levelController);
  v.Field("animator", animator);
  v.Field("fireSpeed", fireSpeed);
  v.Field("bulletDamage", fireStrength);
  v.Field("enemyShootLayerMask", enemyShootLayerMask);
  v.Field("bulletPoint", bulletPoint);
  v.Field("fireSound", fireSound);
  v.Field("colliders", colliders);
  v.Field("flashDuration", flashDuration);
  v.Field("isFlashed", isFlashed);
  v.Field("fireDurationMin", fireDurationMin);
  v.Field("fireDurationMax", fireDurationMax);
  v.Field("moveDurationMin", moveDurationMin);
  v.Field("moveDurationMax", moveDurationMax);
  v.Field("enemyMovement", enemyMovement);
  v.Field("cantMove", cantMove);
  v.Field("isAboveGround", isAboveGround);
  v.Field("centerPoint", centerPoint);
  v.Field("hasRagdoll", hasRagdoll);
  v.Field("enemyRunning", enemyRunning);
  v.Field("isRunning", isRunning);
}

void EnemyController::DescribeMethods(MethodTable& m) {
  // The first two strings are spelled differently from the methods they bind; a lookup by name
  // needs the string's spelling.
  m.Method("decreadeHPByGrebade", &EnemyController::decreadeHPByGrenade);
  m.Method("dsiableColliders", &EnemyController::disableColliders);
  m.Method("stopAndFire", &EnemyController::stopAndFire);
  m.Method("startMovingAgain", &EnemyController::startMovingAgain);
}

void EnemyController::OnEnabled() {
  EnemyBase::OnEnabled();
}

void EnemyController::OnFrame() {
  // While isRunning is set the enemy does not turn toward the target.
  if (target && !isRunning)
    TurnTowardTarget(clock().frameTime());
  else if (!enemyRunning && enemyMovement)
    enemyMovement->canMove = false;  // no target: stands still (unaware, flashed or dead)
}

void EnemyController::StartCycle() {
  if (enemyMovement && !cantMove) {
    StartRoutine(enemyMovement->startChangingPos(), "startChangingPos");
    // The first shot follows 0.3 s after this stop, so 1.8 to 2.3 s after noticing.
    CallLater("stopAndFire", engine().random().Range(FIRST_STOP_MIN, FIRST_STOP_MAX));
  } else if (!enemyRunning) {
    startFiringAfterLocking();
  } else {
    enemyRunning->moveToNextPoint();
    isRunning = true;
  }
}

void EnemyController::stopAndFire() {
  if (enemyMovement) enemyMovement->stopMoving();
  // With the defaults a stop fires once: the shot comes at 0.3 s, the next would be due at 2.3 s,
  // and the stop ends after 1 to 1.5 s.
  CallRepeating("fireAtPlayer", STOP_FIRST_SHOT, fireSpeed);
  CallLater("startMovingAgain", engine().random().Range(fireDurationMin, fireDurationMax));
}

void EnemyController::startMovingAgain() {
  // Without this cancel, the next stopAndFire would add a second repeating chain beside the first.
  CancelCalls("fireAtPlayer");
  if (enemyMovement) enemyMovement->startMoving();
  CallLater("stopAndFire", engine().random().Range(moveDurationMin, moveDurationMax));
}

void EnemyController::startFiringAfterLocking() {
  CallRepeating("fireAtPlayer", fireSpeed, fireSpeed);
}

void EnemyController::stopRunningAndAim() {
  if (animator) animator->SetBool("Run", false);
  isRunning = false;
}

void EnemyController::StopMotions() {
  if (enemyMovement) enemyMovement->stopMoving();
}

void EnemyController::StopCycleForDeath() {
  StopMotions();
  if (enemyRunning) {
    // The core's own StopAllRoutines covers this component, so the run's routines are stopped
    // here.
    enemyRunning->StopAllRoutines();
    if (isRunning) stopRunningAndAim();
  }
}

void EnemyController::StopCycleForFlash() {
  if (target) {
    target = nullptr;
    CancelCalls("fireAtPlayer");
  }
  StopMotions();
  if (enemyMovement) enemyMovement->CancelCalls();
}

void EnemyController::BeforeFlashShows() {
  // The target is cleared again because this runs up to 1.5 s after the flash hit.
  if (target) {
    target = nullptr;
    CancelCalls("fireAtPlayer");
  }
  isFlashed = true;
  Log::Debug("enemy", "EnemyFlashed");
}

void EnemyController::ResumeAfterFlash() {
  // removeFlash has already set target and cancelled old calls, so either branch starts a single
  // new chain.
  if (cantMove)
    startFiringAfterLocking();
  else
    startMovingAgain();
}

QM_REGISTER_COMPONENT(EnemyController)

}  // namespace qm::game
