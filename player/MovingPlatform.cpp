/*
 * Moves a floor between two points in an endless routine and hands shell casings that touch it to
 * the object pool.
 */
#include "player/MovingPlatform.h"

#include "common/Layers.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/ObjectPool.h"
#include "player/ShellEjector.h"

namespace qm::game {

void RecycleShellOnFloor(SceneObject* other) {
  if (!other || other->layer() != layer::SHELL_CASINGS) return;
  ShellEjector* shell = other->Get<ShellEjector>();
  // Null objects, other layers and casings without a ShellEjector are passed over silently; the
  // ejector's poolIndex names the pool to return to.
  if (!shell) return;
  ObjectPool* pool = ObjectPool::instance.get();
  QM_FAIL_IF(!pool, "player", "shell casing '{}' on a moving floor with no object pool",
             other->Path());
  pool->RecyclePooledObj(shell->poolIndex, other);
}

void MovingPlatform::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("pointA", pointA);
  v.Field("pointB", pointB);
  v.Field("speed", speed);
  v.Field("direction", direction);
}

void MovingPlatform::OnCreate() {
  inPlay_.Set();
  myTransform = &object();
  StartRoutine(Move(), "Move");
}

Routine MovingPlatform::Move() {
  for (;;) {
    if (pointA && pointB) {
      const float z = transform().position().z;
      // Direction changes only beyond an end. With ends at z 0 and 10, passing 10 turns it to -1,
      // which holds until z drops below 0.
      if (z < pointA->transform().position().z) {
        direction = 1;
      } else if (z > pointB->transform().position().z) {
        direction = -1;
      }
      // Scaling by 60 keeps the pace independent of frame rate: speed 0.05 gives d 0.05 at 1/60 s
      // and 0.1 at 1/30 s.
      const float d = direction * speed * clock().frameTime() * 60;
      transform().Translate({-d, 0, d});
    }
    co_await NextFrame();
  }
}

void MovingPlatform::OnContactBegin(const engine::Contact& contact) {
  RecycleShellOnFloor(contact.object);
}

QM_REGISTER_COMPONENT(MovingPlatform)

}  // namespace qm::game
