#include "enemies/RunnerEnemy.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"
#include "engine/math/Rotation.h"

namespace qm::game {

void RunnerEnemy::VisitFields(FieldVisitor& v) {
  EnemyRole::VisitFields(v);
  v.Field("moveToPoints", moveToPoints);
  v.Field("currentPointIndex", currentPointIndex);
  v.Field("startDelay", startDelay);
  v.Field("stayTimeMin", stayTimeMin);
  v.Field("stayTimeMax", stayTimeMax);
  v.Field("stopAtLast", stopAtLast);
}

void RunnerEnemy::OnEnabled() {
  EnemyRole::OnEnabled();
  if (!moveToPoints.empty()) moveToPoints[0] = transform().position();
}

void RunnerEnemy::StartRoleCycle() {
  if (moveToPoints.empty()) {
    // Nowhere to run: the runner fires where it stands.
    Log::Debug("enemy", "{} is a runner with no points; it fires in place", object().Path());
    ScheduleFire();
    return;
  }
  StartRoutine(runAtPoint(startDelay), "runAtPoint");
}

Routine RunnerEnemy::runAtPoint(float startWait) {
  co_await Seconds(startWait);
  CancelCalls();  // ends the "Fire" chain of the stay
  canLookAtPlayer = false;
  ++currentPointIndex;
  if (currentPointIndex >= static_cast<int>(moveToPoints.size())) {
    currentPointIndex = 0;
    if (stopAtLast) {
      // Stays at the last point for good, firing there.
      ScheduleFire();
      canLookAtPlayer = true;
      co_return;
    }
  }
  if (currentPointIndex < 0) currentPointIndex = 0;
  const glm::vec3 point = moveToPoints[static_cast<std::size_t>(currentPointIndex)];
  const glm::vec3 toPoint = point - transform().position();
  if (glm::dot(toPoint, toPoint) > 1e-8f)
    transform().SetRotation(engine::RotationFacing(glm::normalize(toPoint)));
  SetAnimBool("Run", true);
  while (glm::distance(transform().position(), point) > ARRIVE_DISTANCE) {
    co_await NextFrame();
    transform().SetPosition(
        EnemyBase::StepToward(transform().position(), point, RUN_SPEED * clock().frameTime()));
  }
  canLookAtPlayer = true;
  SetAnimBool("Run", false);
  ScheduleFire();
  StartRoutine(runAtPoint(engine().random().Range(stayTimeMin, stayTimeMax)), "runAtPoint");
}

void RunnerEnemy::deadAction() {
  EnemyRole::deadAction();
  StopAllRoutines();
}

QM_REGISTER_COMPONENT(RunnerEnemy)

}  // namespace qm::game
