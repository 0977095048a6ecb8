/*
 * Moves the floor one step per frame in an endless routine and turns it round once a step has
 * carried it past an end. Creation records the upper end before the routine starts, because the
 * routine compares against it.
 */
#include "player/Elevator.h"

#include "engine/core/Clock.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/MovingPlatform.h"

namespace qm::game {

void Elevator::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("pointB", pointB);
  v.Field("speed", speed);
  v.Field("direction", direction);
}

void Elevator::OnCreate() {
  inPlay_.Set();
  myTransform = &object();
  pointA = transform().position();
  StartRoutine(Move(), "Move");
}

Routine Elevator::Move() {
  for (;;) {
    const float y = transform().position().y;
    if (y > pointA.y) {
      direction = -1;
    } else if (pointB && y < pointB->transform().position().y) {
      direction = 1;
    }
    // Scaled by frame time: speed 1 gives 1 m in a 1/60 s frame and 2 m in a 1/30 s frame.
    transform().Translate(transform().up() * (direction * speed * clock().frameTime() * 60), true);
    co_await NextFrame();
  }
}

void Elevator::OnContactBegin(const engine::Contact& contact) {
  RecycleShellOnFloor(contact.object);
}

QM_REGISTER_COMPONENT(Elevator)

}  // namespace qm::game
