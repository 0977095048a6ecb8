/*
 * Moves an enemy by writing its transform each frame, without a nav agent, while an animator flag
 * plays the sideways walk. Both routines wait startWaitTime first; only moveToTargetPosition
 * changes the position and ends by handing over to the EnemyController.
 */
#include "enemies/EnemyReturnToPlace.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyController.h"
#include "engine/anim/Animator.h"

namespace qm::game {

void EnemyReturnToPlace::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("positionToTake", positionToTake);
  v.Field("moveRight", moveRight);
  v.Field("movementSpeed", movementSpeed);
  v.Field("startWaitTime", startWaitTime);
  v.Field("initialPos", initialPos);
}

void EnemyReturnToPlace::DescribeMethods(MethodTable& m) {
  m.Routine("moveToTargetPosition", &EnemyReturnToPlace::moveToTargetPosition);
  m.Routine("startMovingEnemy", &EnemyReturnToPlace::startMovingEnemy);
}

void EnemyReturnToPlace::SetWalk(bool on) {
  if (auto* animator = Get<engine::Animator>())
    animator->SetBool(moveRight ? "walkRightWhileAiming" : "walkLeftWhileAiming", on);
}

Routine EnemyReturnToPlace::startMovingEnemy() {
  co_await Seconds(startWaitTime);
  initialPos = transform().position();
  SetWalk(true);
}

Routine EnemyReturnToPlace::moveToTargetPosition() {
  co_await Seconds(startWaitTime);
  SetWalk(true);
  while (glm::distance(transform().position(), positionToTake) > ARRIVE_DISTANCE) {
    co_await NextFrame();
    // The step is scaled by the frame time: at 1 m/s a frame of 0.02 s moves 0.02 m. The loop ends
    // within ARRIVE_DISTANCE, so the enemy need not stand exactly on the point.
    transform().SetPosition(EnemyBase::StepToward(transform().position(), positionToTake,
                                                  movementSpeed * clock().frameTime()));
  }
  if (auto* animator = Get<engine::Animator>()) {
    // Both flags are cleared, so the walk ends even if moveRight changed on the way.
    animator->SetBool("walkRightWhileAiming", false);
    animator->SetBool("walkLeftWhileAiming", false);
  }
  if (auto* controller = Get<EnemyController>())
    controller->startFiringAfterLocking();
  else
    Log::Debug("enemy", "{} took its place with no EnemyController to fire", object().Path());
}

QM_REGISTER_COMPONENT(EnemyReturnToPlace)

}  // namespace qm::game
