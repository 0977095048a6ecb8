/*
 * Slides an enemy to and fro along a straight line and plays the matching side-walk animation.
 * OnStart fixes the near end and the first goal; startMoving opens the gate that OnFrame tests,
 * and stopMoving closes it but keeps goal and side, so a later start carries on from there.
 */
#include "enemies/EnemyStrafeMotion.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"
#include "engine/anim/Animator.h"

namespace qm::game {

void EnemyStrafeMotion::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("maxMoveTo", maxMoveTo);
  v.Field("initialPos", initialPos);
  v.Field("movementSpeed", movementSpeed);
  v.Field("startWait", startWait);
  v.Field("canMove", canMove);
  v.Field("isMoveRight", isMoveRight);
  v.Field("targetPos", targetPos);
}

void EnemyStrafeMotion::OnStart() {
  initialPos = transform().position();
  targetPos = maxMoveTo;
}

Routine EnemyStrafeMotion::startChangingPos() {
  co_await Seconds(startWait);
  startMoving();
}

void EnemyStrafeMotion::SetWalk(bool right, bool on) {
  if (auto* animator = Get<engine::Animator>())
    animator->SetBool(right ? "walkRightWhileAiming" : "walkLeftWhileAiming", on);
}

void EnemyStrafeMotion::startMoving() {
  canMove = true;
  SetWalk(isMoveRight, true);
}

void EnemyStrafeMotion::stopMoving() {
  canMove = false;
  SetWalk(true, false);
  SetWalk(false, false);
}

void EnemyStrafeMotion::OnFrame() {
  if (!canMove) return;
  const glm::vec3 at =
      EnemyBase::StepToward(transform().position(), targetPos, movementSpeed * clock().frameTime());
  transform().SetPosition(at);
  if (glm::distance(at, targetPos) > TURN_BACK_DISTANCE) return;
  // The goal is a copy of one of the two ends, so exact equality tells which end was reached.
  targetPos = targetPos == maxMoveTo ? initialPos : maxMoveTo;
  // Cleared before isMoveRight flips; afterwards the call would name the new side and leave the
  // old one walking.
  SetWalk(isMoveRight, false);
  isMoveRight = !isMoveRight;
  SetWalk(isMoveRight, true);
}

QM_REGISTER_COMPONENT(EnemyStrafeMotion)

}  // namespace qm::game
