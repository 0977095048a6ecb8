#include "enemies/StrafingEnemy.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"

namespace qm::game {

void StrafingEnemy::VisitFields(FieldVisitor& v) {
  EnemyRole::VisitFields(v);
  v.Field("strafeSpeed", strafeSpeed);
  v.Field("fireIntervalMin", fireIntervalMin);
  v.Field("fireIntervalMax", fireIntervalMax);
  v.Field("strafIntervalMin", strafIntervalMin);
  v.Field("strafIntervalMax", strafIntervalMax);
  v.Field("initialPos", initialPos);
  v.Field("maxMoveToPos", maxMoveToPos);
  v.Field("isMoveRight", isMoveRight);
  v.Field("startWait", startWait);
  v.Field("targetPos", targetPos);
  v.Field("canMove", canMove);
}

void StrafingEnemy::DescribeMethods(MethodTable& m) {
  m.Method("startStrafing", &StrafingEnemy::startStrafing);
  m.Method("stopStraffing", &StrafingEnemy::stopStraffing);
}

void StrafingEnemy::OnEnabled() {
  EnemyRole::OnEnabled();
  initialPos = transform().position();
  targetPos = maxMoveToPos;
}

void StrafingEnemy::OnFrame() {
  EnemyRole::OnFrame();
  if (!canMove) return;
  const glm::vec3 at =
      EnemyBase::StepToward(transform().position(), targetPos, strafeSpeed * clock().frameTime());
  transform().SetPosition(at);
  if (glm::distance(at, targetPos) > TURN_BACK_DISTANCE) return;
  targetPos = targetPos == maxMoveToPos ? initialPos : maxMoveToPos;
  SetAnimBool(WalkBool(isMoveRight), false);
  isMoveRight = !isMoveRight;
  SetAnimBool(WalkBool(isMoveRight), true);
}

void StrafingEnemy::startStrafing() {
  CancelCalls("Fire");
  canMove = true;
  SetAnimBool(WalkBool(isMoveRight), true);
  CallLater("stopStraffing", engine().random().Range(strafIntervalMin, strafIntervalMax));
}

void StrafingEnemy::stopStraffing() {
  canMove = false;
  SetAnimBool(WalkBool(true), false);
  SetAnimBool(WalkBool(false), false);
  ScheduleFire();
  CallLater("startStrafing", engine().random().Range(fireIntervalMin, fireIntervalMax));
}

void StrafingEnemy::deadAction() {
  EnemyRole::deadAction();
  canMove = false;
}

void StrafingEnemy::recoverFromFlash() {
  Log::Debug("enemy", "REcovered");
  EnemyRole::recoverFromFlash();
}

QM_REGISTER_COMPONENT(StrafingEnemy)

}  // namespace qm::game
