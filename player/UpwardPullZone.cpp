/*
 * Takes over the player motor's state while the player's collider is inside and gives the climbing
 * flags back on exit. Entry and continued contact share one path, and colliders that belong to no
 * player motor are passed over.
 */
#include "player/UpwardPullZone.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PooledSoundPlayer.h"

namespace qm::game {

void UpwardPullZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("upwardPullForce", upwardPullForce);
  v.Field("playerObj", playerObj);
}

void UpwardPullZone::OnStart() {
  if (!playerObj) playerObj = CameraControl::FindPlayer(engine());
}

void UpwardPullZone::OnTriggerBegin(engine::Collider& other) {
  OnTriggerOngoing(other);
}

void UpwardPullZone::OnTriggerOngoing(engine::Collider& other) {
  PlayerMotor* motor = PlayerMotor::OfPlayerCollider(other);
  if (!motor) return;
  if (engine::RigidBody* body = motor->RigidbodyComponent.get()) {
    // The push adds up over the stay: at 0.3, ten steps give 3 metres per second upward, before
    // gravity.
    body->ChangeVelocity({0, upwardPullForce, 0});
  }
  motor->climbing = true;
  motor->noClimbingSfx = true;
  motor->inputY = 1;
  motor->grounded = true;
  motor->jumpBtn = false;
}

void UpwardPullZone::OnTriggerEnd(engine::Collider& other) {
  PlayerMotor* motor = PlayerMotor::OfPlayerCollider(other);
  if (!motor) return;
  motor->climbing = false;
  motor->noClimbingSfx = false;
  for (engine::Collider* c : object().GetAll<engine::Collider>()) {
    // The test spares solid colliders and triggers of other shapes on the same object.
    if (c->isTrigger && c->shape == engine::ColliderShape::Box) c->SetEnabled(false);
  }
}

QM_REGISTER_COMPONENT(UpwardPullZone)

}  // namespace qm::game
