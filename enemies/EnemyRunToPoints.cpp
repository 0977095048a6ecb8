/*
 * Runs an enemy in a straight line to one point of a list per call, then tells its controller to
 * stop and aim. moveToNextPoint picks the entry and starts the routine, which turns the enemy once
 * and then steps its transform every frame.
 */
#include "enemies/EnemyRunToPoints.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyController.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"

namespace qm::game {

void EnemyRunToPoints::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("moveToPoints", moveToPoints);
  v.Field("currentPointIndex", currentPointIndex);
  v.Field("firstRunDelay", firstRunDelay);
}

void EnemyRunToPoints::moveToNextPoint() {
  // The cursor moves before the run: from 0 with three points, successive calls run to 1, 2, 0. An
  // authored -1 makes entry 0 the first.
  ++currentPointIndex;
  if (currentPointIndex >= static_cast<int>(moveToPoints.size()) || currentPointIndex < 0)
    currentPointIndex = 0;
  StartRoutine(runTowardsPoint(), "runTowardsPoint");
}

Routine EnemyRunToPoints::runTowardsPoint() {
  auto* controller = Get<EnemyController>();
  if (moveToPoints.empty()) {
    Log::Debug("enemy", "{} has no points to run to", object().Path());
    if (controller) controller->stopRunningAndAim();
    co_return;
  }
  if (currentPointIndex == 0) co_await Seconds(firstRunDelay);
  const glm::vec3 point = moveToPoints[static_cast<std::size_t>(currentPointIndex)];
  const glm::vec3 toPoint = point - transform().position();
  // An enemy already on the point has no direction to face, and normalizing a zero vector would
  // give an invalid rotation.
  if (glm::dot(toPoint, toPoint) > 1e-8f)
    transform().SetRotation(engine::RotationFacing(glm::normalize(toPoint)));
  auto* animator = Get<engine::Animator>();
  if (animator) animator->SetBool("Run", true);
  while (glm::distance(transform().position(), point) > ARRIVE_DISTANCE) {
    co_await NextFrame();
    transform().SetPosition(
        EnemyBase::StepToward(transform().position(), point, RUN_SPEED * clock().frameTime()));
  }
  // Looked up again because the component may have gone while the routine was suspended.
  controller = Get<EnemyController>();
  if (controller) controller->stopRunningAndAim();
}

QM_REGISTER_COMPONENT(EnemyRunToPoints)

}  // namespace qm::game
